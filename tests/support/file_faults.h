// Faults and sights for tests of file handling: a cap on file sizes that
// stops writes as a full disk would (root included), the names in a folder,
// a guard that turns a hang into a failure, and running a step as an
// ordinary user (permissions do not stop root).
#pragma once
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// While alive, no file of this process may grow past `bytes`: a write beyond
// fails with EFBIG, root included.
class TFileSizeCap {
 public:
  explicit TFileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old_;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~TFileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  TFileSizeCap(const TFileSizeCap&) = delete;
  TFileSizeCap& operator=(const TFileSizeCap&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

// Ends the test process with a message when it is still alive after
// `seconds`: a step that waits on a FIFO fails the test instead of hanging.
class THangGuard {
 public:
  explicit THangGuard(unsigned seconds) {
    ::signal(SIGALRM, [](int) {
      const char message[] = "\nTHangGuard: the step under test waited far too long (a hang)\n";
      (void)!::write(2, message, sizeof message - 1);
      ::_exit(1);
    });
    ::alarm(seconds);
  }
  ~THangGuard() { ::alarm(0); }
  THangGuard(const THangGuard&) = delete;
  THangGuard& operator=(const THangGuard&) = delete;
};

// The names in a folder, hidden ones included, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The user an ordinary-user step runs as when the tests run as root.
constexpr uid_t OrdinaryUser = 65534;

// Runs step in a child process as an ordinary user (OrdinaryUser when this
// process is root, else this user) and returns what it reported: "" when it
// returned, else the message of what it threw.
inline std::string AsOrdinaryUser(const std::function<void()>& step) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string outcome;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(OrdinaryUser, OrdinaryUser, OrdinaryUser) != 0 ||
                             ::setresuid(OrdinaryUser, OrdinaryUser, OrdinaryUser) != 0)) {
      outcome = "cannot become an ordinary user";
    } else {
      try {
        step();
      } catch (const std::exception& e) {
        outcome = e.what();
        if (outcome.empty()) outcome = "an exception without a message";
      }
    }
    (void)!::write(pipeEnds[1], outcome.data(), outcome.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string outcome;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    outcome.append(buffer, size_t(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the ordinary user's step ended abnormally";
  return outcome;
}
