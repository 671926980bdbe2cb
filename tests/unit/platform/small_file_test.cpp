// Small files read and written whatever lies under their names: special
// files refused at once, reads bounded, writes never through a link or a
// file someone placed beside the target, permissions decided as a plain
// create would decide them, and two writers that never tear the file.
#include "platform/small_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class SmallFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::permissions(dir_, fs::perms(0755));  // reachable by the ordinary user
  }
  void TearDown() override {
    for (int fd : held_) ::close(fd);
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) fs::permissions(entry.path(), fs::perms(0755), ec);
    TempFolderTest::TearDown();
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
  // A FIFO with a writer that never writes: a read of it would wait forever.
  void MakeHeldFifo(const std::string& path) {
    MakeFifo(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    held_.push_back(fd);
  }
  void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    held_.push_back(fd);
  }
  // A file of a terabyte that takes no room: reading it whole would take
  // hours and more memory than any machine has.
  void MakeHuge(const std::string& path) {
    WriteAll(path, "");
    std::error_code ec;
    fs::resize_file(path, uintmax_t(1) << 40, ec);
    if (ec) fs::resize_file(path, uintmax_t(1) << 30);
  }

  std::vector<int> held_;
};

TEST_F(SmallFileTest, ReadsAtMostTheLimitOfRegularFilesAndRefusesEverythingElseAtOnce) {
  struct TCase {
    const char* What;
    std::function<void(const std::string&)> Make;
    size_t Limit;
    std::string Bytes;  // what is read when it succeeds
    int Error;          // else the error number (0: not a regular file)
  };
  const std::string outside = Path("outside");
  WriteAll(outside, "abc");
  const TCase cases[] = {
      {"a short file", [](const std::string& p) { WriteAll(p, "abc"); }, 10, "abc", -1},
      {"an empty file", [](const std::string& p) { WriteAll(p, ""); }, 4, "", -1},
      {"a file longer than the limit", [](const std::string& p) { WriteAll(p, "0123456789"); }, 4, "0123", -1},
      {"a link to a regular file", [&](const std::string& p) { fs::create_symlink(outside, p); }, 10, "abc", -1},
      {"a sparse file of a terabyte", [&](const std::string& p) { MakeHuge(p); }, 217, std::string(217, '\0'), -1},
      {"a missing file", [](const std::string&) {}, 10, "", ENOENT},
      {"a dangling link", [&](const std::string& p) { fs::create_symlink(Path("nowhere"), p); }, 10, "", ENOENT},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, 10, "", EISDIR},
      {"a FIFO without a writer", [&](const std::string& p) { MakeFifo(p); }, 10, "", 0},
      {"a FIFO whose writer never writes", [&](const std::string& p) { MakeHeldFifo(p); }, 10, "", 0},
      {"a link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, 10, "", 0},
      {"a socket", [&](const std::string& p) { MakeSocket(p); }, 10, "", 0},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = Path("case" + std::to_string(n++));
    c.Make(path);
    THangGuard guard(60);
    // The files that may be absent read the same, with nothing for a refusal.
    EXPECT_EQ(ReadSmallFileIfAny(path, c.Limit), c.Error < 0 ? std::optional(c.Bytes) : std::nullopt);
    if (c.Error < 0) {
      EXPECT_EQ(ReadSmallFile(path, c.Limit), c.Bytes);
      continue;
    }
    try {
      ReadSmallFile(path, c.Limit);
      ADD_FAILURE() << "read";
    } catch (const ESmallFileError& e) {
      EXPECT_EQ(e.Error(), c.Error);
      const std::string reason = c.Error == 0 ? "Not a regular file" : std::strerror(c.Error);
      EXPECT_EQ(std::string(e.what()), path + " (open: " + reason + ")");
    }
  }
}

TEST_F(SmallFileTest, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirBits) {
  const mode_t oldMask = ::umask(027);
  WriteSmallFile(Path("new"), [] { return "fresh"; });
  ::umask(oldMask);
  EXPECT_EQ(ReadAll(Path("new")), "fresh");
  EXPECT_EQ(fs::status(Path("new")).permissions(), fs::perms(0640));

  for (const mode_t bits : {0604, 0600, 0664, 0200}) {
    SCOPED_TRACE(bits);
    const std::string path = Path("kept");
    WriteAll(path, "old");
    fs::permissions(path, fs::perms(bits));
    WriteSmallFile(path, [] { return "replaced"; });
    EXPECT_EQ(ReadAll(path), "replaced");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(bits));
  }
  EXPECT_EQ(FolderNames(dir_), (std::vector<std::string>{"kept", "new"})) << "no temporary file left behind";
}

TEST_F(SmallFileTest, NothingPlacedAtOrBesideTheTargetIsWrittenThrough) {
  // Another's file, and things planted where a fixed temporary name would
  // have been: links to that file, a hard link to it, a folder.
  const std::string victim = Path("victim");
  struct TCase {
    const char* What;
    std::function<void(const std::string&)> Plant;
  };
  const TCase cases[] = {
      {"a link at the target is replaced, not followed", [&](const std::string& t) { fs::create_symlink(victim, t); }},
      {"a link under the target's name + .tmp", [&](const std::string& t) { fs::create_symlink(victim, t + ".tmp"); }},
      {"a hard link under the target's name + .tmp", [&](const std::string& t) { fs::create_hard_link(victim, t + ".tmp"); }},
      {"a folder under the target's name + .tmp", [](const std::string& t) { fs::create_directory(t + ".tmp"); }},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    WriteAll(victim, "precious");
    const std::string target = Path("target" + std::to_string(n++));
    c.Plant(target);
    const auto before = FolderNames(dir_);
    WriteSmallFile(target, [] { return "written"; });
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadAll(target), "written");
    EXPECT_EQ(ReadAll(victim), "precious");
    auto expected = before;
    if (std::find(expected.begin(), expected.end(), fs::path(target).filename()) == expected.end())
      expected.push_back(fs::path(target).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(dir_), expected) << "what was planted is left as it was";
  }
}

TEST_F(SmallFileTest, SpecialFilesAtTheTargetAreRefusedAtOnceAndLeftAlone) {
  struct TCase {
    const char* What;
    std::function<void(const std::string&)> Make;
    std::string Says;
    fs::file_type Type;
  };
  std::vector<TCase> cases = {
      {"a FIFO", [&](const std::string& p) { MakeFifo(p); }, "(create: Not a regular file)", fs::file_type::fifo},
      {"a FIFO with a reader", [&](const std::string& p) { MakeHeldFifo(p); }, "(create: Not a regular file)",
       fs::file_type::fifo},
      {"a socket", [&](const std::string& p) { MakeSocket(p); }, "(create: Not a regular file)", fs::file_type::socket},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "(rename: Is a directory)",
       fs::file_type::directory},
  };
  // A device node like /dev/null, as a typed save name may reach one.
  if (::geteuid() == 0)
    cases.push_back({"a device",
                     [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
                     "(create: Not a regular file)", fs::file_type::character});
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = Path("special" + std::to_string(n++));
    c.Make(path);
    const auto before = FolderNames(dir_);
    THangGuard guard(60);
    try {
      WriteSmallFile(path, [] { return "x"; });
      ADD_FAILURE() << "written";
    } catch (const ESmallFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + " " + c.Says);
    }
    EXPECT_EQ(fs::symlink_status(path).type(), c.Type);
    EXPECT_EQ(FolderNames(dir_), before);
  }
}

TEST_F(SmallFileTest, FailedWritesLeaveTheOldFileWholeAndNoTemporaryFile) {
  struct TCase {
    const char* What;
    std::string Name;
    std::function<std::string()> Content;
    bool Capped;  // no file may grow
    std::string Says;
  };
  const TCase cases[] = {
      {"the disk takes no more bytes", "file", [] { return std::string("new bytes"); }, true,
       Path("file") + " (write: File too large)"},
      {"the folder is gone", "gone/file", [] { return std::string("x"); }, false,
       Path("gone/file") + " (create: No such file or directory)"},
      {"a folder with files stands at the target", "full", [] { return std::string("x"); }, false,
       Path("full") + " (rename: Is a directory)"},
      {"the content cannot be made", "file", []() -> std::string { throw std::runtime_error("no content"); }, false,
       "no content"},
  };
  WriteAll(Path("file"), "old bytes");
  fs::create_directories(dir_ / "full" / "inside");
  const auto before = FolderNames(dir_);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      std::optional<TFileSizeCap> cap;
      if (c.Capped) cap.emplace(0);
      WriteSmallFile(Path(c.Name), c.Content);
      ADD_FAILURE() << "reported written";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Says);
    }
    EXPECT_EQ(ReadAll(Path("file")), "old bytes");
    EXPECT_EQ(FolderNames(dir_), before);
  }
  // With room again the same write goes through.
  WriteSmallFile(Path("file"), [] { return "new bytes"; });
  EXPECT_EQ(ReadAll(Path("file")), "new bytes");
}

TEST_F(SmallFileTest, TheLongestLegalNamesAreWritten) {
  // 255 bytes is the longest name a folder takes; the temporary name must
  // not need more.
  std::string japanese;
  for (int i = 0; i < 84; ++i) japanese += "面";  // 252 bytes
  for (const std::string& name : {std::string(250, 'n') + ".zbo", std::string(251, 'm') + ".zbo", japanese + ".a"}) {
    SCOPED_TRACE(name.size());
    const std::string path = Path(name);
    WriteSmallFile(path, [] { return "long"; });
    EXPECT_EQ(ReadAll(path), "long");
  }
}

TEST_F(SmallFileTest, PermissionsDecideAsAPlainCreateWould) {
  // Each case in its own folder, as an ordinary user (root passes every
  // permission check). Owned by this process's user, the files and folders
  // are the ordinary user's own when the tests do not run as root.
  const bool root = ::geteuid() == 0;
  struct TCase {
    const char* What;
    mode_t Folder;
    int File;            // its bits; -1 none
    bool OtherOwner;     // the file belongs to another user (root only)
    const char* Outcome;  // "replaced", "in place", or the error's step and reason
  };
  const TCase cases[] = {
      {"a writable file in a writable folder", 0777, 0666, false, "replaced"},
      {"a read-only file in a writable folder", 0777, 0444, false, "(create: Permission denied)"},
      {"a writable file in a read-only folder", 0555, 0666, false, "in place"},
      {"no file in a read-only folder", 0555, -1, false, "(create: Permission denied)"},
      {"a read-only file in a read-only folder", 0555, 0444, false, "(create: Permission denied)"},
      {"another's writable file in a shared sticky folder", 01777, 0666, true, "in place"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.OtherOwner && !root) continue;  // only root can give a file away
    const fs::path folder = dir_ / ("case" + std::to_string(n++));
    fs::create_directory(folder);
    const std::string path = (folder / "pass.dat").string();
    if (c.File >= 0) {
      WriteAll(path, "old");
      fs::permissions(path, fs::perms(c.File));
      if (root && !c.OtherOwner) {
        ASSERT_EQ(::chown(path.c_str(), OrdinaryUser, OrdinaryUser), 0);
      }
    }
    if (root && c.Folder != 01777) {
      ASSERT_EQ(::chown(folder.c_str(), OrdinaryUser, OrdinaryUser), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.Folder), 0);
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;

    const std::string outcome = AsOrdinaryUser([&] { WriteSmallFile(path, [] { return "new"; }); });

    const std::string said = std::string(c.Outcome);
    struct stat after {};
    const bool exists = ::stat(path.c_str(), &after) == 0;
    if (said == "replaced" || said == "in place") {
      EXPECT_EQ(outcome, "");
      EXPECT_EQ(ReadAll(path), "new");
      EXPECT_EQ(after.st_ino == before.st_ino, said == "in place") << "the same file or a new one";
      EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    } else {
      EXPECT_EQ(outcome, path + " " + said);
      EXPECT_EQ(exists, existed);
      if (existed) {
        EXPECT_EQ(ReadAll(path), "old");
      }
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(FolderNames(folder), exists ? std::vector<std::string>{"pass.dat"} : std::vector<std::string>{})
        << "no temporary file left behind";
  }
}

TEST_F(SmallFileTest, TheContentIsAskedForAgainJustBeforeTheRename) {
  // As the progress record is written: the higher of this writer's number
  // and the file's. Another game puts 9 in place while this one's bytes go
  // to disk; the 9 read just before the rename is kept.
  const std::string path = Path("pass.dat");
  WriteAll(path, "5");
  std::vector<std::string> seen;
  WriteSmallFile(path, [&] {
    seen.push_back(ReadAll(path));
    if (seen.size() == 1) {
      WriteAll(Path("other"), "9");
      fs::rename(Path("other"), path);
    }
    return std::to_string(std::max(7, std::stoi(seen.back())));
  });
  EXPECT_EQ(ReadAll(path), "9");
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "9", "9"}));
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"pass.dat"});

  // Content that never settles is asked for a few times only; the last
  // answer is written.
  int asked = 0;
  WriteSmallFile(path, [&] { return std::to_string(++asked); });
  EXPECT_LT(asked, 10);
  EXPECT_EQ(ReadAll(path), std::to_string(asked));
}

TEST_F(SmallFileTest, TwoWritersNeverTearTheFileNorFailEachOther) {
  // Two games writing the same record at once, a third reading it: every
  // read sees one writer's bytes whole, and no write fails because of the
  // other.
  const std::string path = Path("pass.dat");
  const std::string first(30, 'a'), second(30, 'b');
  WriteAll(path, first);
  auto writer = [&](const std::string& bytes) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    int failures = 0;
    for (int i = 0; i < 150; ++i) {
      try {
        WriteSmallFile(path, [&] { return bytes; });
      } catch (const ESmallFileError&) {
        ++failures;
      }
    }
    ::_exit(std::min(failures, 100));
  };
  const pid_t writers[] = {writer(first), writer(second)};
  int status[2] = {-1, -1};
  int torn = 0, reads = 0;
  std::string seen;
  while (status[0] == -1 || status[1] == -1) {
    const std::string bytes = ReadSmallFile(path, 100);
    ++reads;
    if (bytes != first && bytes != second) {
      ++torn;
      seen = bytes;
    }
    for (int w = 0; w < 2; ++w) {
      int raw = 0;
      if (status[w] == -1 && ::waitpid(writers[w], &raw, WNOHANG) == writers[w])
        status[w] = WIFEXITED(raw) ? WEXITSTATUS(raw) : 200;
    }
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads, e.g. \"" << seen << "\"";
  EXPECT_EQ(status[0], 0) << "writes of the first writer that failed";
  EXPECT_EQ(status[1], 0) << "writes of the second writer that failed";
}

}  // namespace
