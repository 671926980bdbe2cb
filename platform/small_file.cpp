// Reading and writing small files without trusting what lies under their
// names: no waiting on special files, no unbounded reads, no writing
// through links or files someone else placed beside the target.
#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// How often a write asks for its content at most (see WriteSmallFile).
constexpr int ContentRounds = 4;

// A file descriptor closed when it goes out of scope.
class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  TFd& operator=(int fd) {
    Close();
    fd_ = fd;
    return *this;
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now; the error number of a failed close, else 0.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string ReasonFor(int error) { return error == 0 ? "Not a regular file" : std::strerror(error); }

// The error number for a file of this type that is not regular.
int NotRegular(mode_t mode) { return S_ISDIR(mode) ? EISDIR : 0; }

// Writes all of bytes at offset 0; false with errno set on failure.
bool WriteAllAt(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A short hidden name, fresh each call: the dialogs do not list it, and a
// target name of any legal length leaves room for it.
std::string TemporaryName() {
  static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static uint64_t counter = 0;
  uint64_t bits = 0;
  if (::getentropy(&bits, sizeof bits) != 0) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = uint64_t(now.tv_nsec) * 0x9E3779B97F4A7C15u ^ uint64_t(::getpid()) << 32;
  }
  bits ^= ++counter * 0xBF58476D1CE4E5B9u;
  std::string name = ".muruka-";
  for (int i = 0; i < 8; ++i, bits /= 36) name += Letters[bits % 36];
  return name + ".tmp";
}

// The temporary file, removed unless it was renamed into place.
class TTemporary {
 public:
  TTemporary(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~TTemporary() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TTemporary(const TTemporary&) = delete;
  TTemporary& operator=(const TTemporary&) = delete;
  const char* Name() const { return name_.c_str(); }
  void Kept() { name_.clear(); }

 private:
  int folder_;
  std::string name_;
};

}  // namespace

ESmallFileError::ESmallFileError(const std::string& path, const std::string& step, int error)
    : EInOutError(path + " (" + step + ": " + ReasonFor(error) + ")"), step_(step), error_(error) {}

std::string ESmallFileError::Reason() const { return ReasonFor(error_); }

std::string ReadSmallFile(const std::string& path, size_t limit) {
  auto fail = [&](const char* step, int error) { throw ESmallFileError(path, step, error); };
  // The type is known before opening: opening a FIFO or a device may wait or
  // act. It is checked again on what was opened, in case it changed between.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) fail("open", errno);
  if (!S_ISREG(info.st_mode)) fail("open", NotRegular(info.st_mode));
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) fail("open", errno);
  if (::fstat(fd.Get(), &info) != 0) fail("open", errno);
  if (!S_ISREG(info.st_mode)) fail("open", NotRegular(info.st_mode));

  // Room for what the file holds now (one byte more shows its end), grown
  // if it grows meanwhile: a large limit costs nothing for a small file.
  std::string bytes(std::min(limit, size_t(info.st_size) + 1), '\0');
  size_t done = 0;
  while (done < limit) {
    if (done == bytes.size()) bytes.resize(std::min(limit, bytes.size() * 2));
    const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("read", errno);
    }
    done += size_t(n);
  }
  bytes.resize(done);
  return bytes;  // read-only: nothing can be lost on close
}

std::optional<std::string> ReadSmallFileIfAny(const std::string& path, size_t limit) {
  try {
    return ReadSmallFile(path, limit);
  } catch (const ESmallFileError&) {
    return std::nullopt;
  }
}

void WriteSmallFile(const std::string& path, const TSmallFileContent& content) {
  auto fail = [&](const char* step, int error) { throw ESmallFileError(path, step, error); };
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") fail("create", EISDIR);

  // Every step acts in the folder held open here, even if it is renamed
  // meanwhile. A folder that may not be listed can still take files; only
  // its flush is then left out.
  bool folderSyncs = true;
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid() && errno == EACCES) {
    dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    folderSyncs = false;
  }
  if (!dir.Valid()) fail("create", errno);

  // What stands at the target now. A regular file is opened for writing
  // (without changing it): that fails exactly where a plain create would,
  // read-only files included, and it serves when the file must be rewritten
  // in place.
  struct stat old {};
  bool replacing = false;
  TFd target;
  if (::fstatat(dir.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISREG(old.st_mode)) {
      target = ::openat(dir.Get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (!target.Valid()) fail("create", errno);
      if (::fstat(target.Get(), &old) != 0) fail("create", errno);
      if (!S_ISREG(old.st_mode)) fail("create", NotRegular(old.st_mode));
      replacing = true;
    } else if (!S_ISLNK(old.st_mode) && !S_ISDIR(old.st_mode)) {
      // A FIFO, device or socket is neither written into nor replaced. A
      // folder is left to the rename, which refuses it.
      fail("create", 0);
    }
  } else if (errno != ENOENT) {
    fail("create", errno);
  }

  // The folder takes no new file (or, with its sticky bit, no rename over
  // another's file) but the file itself may be written: as a plain create
  // would, the file is rewritten where it stands.
  auto writeInPlace = [&](const std::string& bytes) {
    if (!WriteAllAt(target.Get(), bytes)) fail("write", errno);
    if (::ftruncate(target.Get(), off_t(bytes.size())) != 0) fail("write", errno);
    if (::fsync(target.Get()) != 0) fail("flush", errno);
    if (const int closeError = target.Close()) fail("close", closeError);
  };
  auto refused = [&](int error) { return replacing && (error == EACCES || error == EPERM); };

  TFd file;
  std::string temporary;
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    temporary = TemporaryName();
    file = ::openat(dir.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (!file.Valid() && errno != EEXIST) break;
  }
  if (!file.Valid()) {
    const int error = errno;
    if (refused(error)) return writeInPlace(content());
    fail("create", error);
  }
  TTemporary guard(dir.Get(), temporary);
  if (replacing && ::fchmod(file.Get(), old.st_mode & 0777) != 0) fail("create", errno);

  // The content is asked for again once the bytes are on disk, just before
  // the rename: what it depends on (the file being replaced) may have
  // changed while they were flushed. A few rounds, in case it never settles.
  std::string bytes = content();
  for (int round = 1;; ++round) {
    if (!WriteAllAt(file.Get(), bytes)) fail("write", errno);
    if (::ftruncate(file.Get(), off_t(bytes.size())) != 0) fail("write", errno);
    if (::fsync(file.Get()) != 0) fail("flush", errno);
    if (round == ContentRounds) break;
    std::string again = content();
    if (again == bytes) break;
    bytes = std::move(again);
  }
  if (const int closeError = file.Close()) fail("close", closeError);
  if (::renameat(dir.Get(), guard.Name(), dir.Get(), name.c_str()) != 0) {
    const int error = errno;
    if (!refused(error)) fail("rename", error);
    return writeInPlace(bytes);  // the guard removes the temporary file
  }
  guard.Kept();
  // The new name on disk too. Some file systems cannot flush a folder.
  if (folderSyncs && ::fsync(dir.Get()) != 0 && errno != EINVAL) fail("flush folder", errno);
}
