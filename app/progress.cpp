/*
 * Keeps the stage reached as two decimal lines, an encoded number and a check computed from the
 * same stage, and accepts a record only when the two agree. FormatProgress and ParseProgress do
 * this on strings; the file functions wrap them. Reading answers every failure with stage 1, while
 * writing throws EInOutError and leaves the previous record in place until a complete new one is
 * renamed over it.
 */
#include "app/progress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/game_state.h"
#include "platform/errors.h"

namespace {

// Fixed for the program; the same for writing and reading.
constexpr uint32_t kMultiplier = 7919;
constexpr uint32_t kAddend = 104729;
constexpr uint32_t kSquare = 31, kLinear = 977, kConstant = 65537;

// Signed 32-bit arithmetic with wrap-around, without undefined behaviour.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// Reads one integer: skips blanks and line ends, takes the token up to the
// next blank, control character or end, then discards the rest of the line.
bool ReadInteger(const std::string& s, size_t& pos, int32_t& value) {
  while (pos < s.size() && (IsBlank(s[pos]) || IsLineEnd(s[pos]))) ++pos;
  size_t start = pos;
  while (pos < s.size() && !IsBlank(s[pos]) && !IsControl(s[pos])) ++pos;
  std::string token = s.substr(start, pos - start);
  while (pos < s.size() && s[pos] != '\n') ++pos;
  // Steps past the newline, so the next call starts on the following line; a "\r\n" pair is
  // consumed whole.
  if (pos < s.size()) ++pos;

  if (token.empty()) return false;
  size_t i = 0;
  bool negative = false;
  if (token[0] == '-' || token[0] == '+') {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) return false;
  int64_t v = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return false;
    v = v * 10 + (token[i] - '0');
    // Testing after each digit keeps v far from 64-bit overflow. 2147483648 itself passes here
    // because it is valid with a minus sign; the range test below rejects it without one.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

int32_t EncodeProgress(int32_t stage) {
  // Stage 1 gives 7919 + 104729 = 112648.
  return Wrap(kMultiplier * static_cast<uint32_t>(stage) + kAddend);
}

int32_t ProgressCheck(int32_t stage) {
  uint32_t s = static_cast<uint32_t>(stage);
  // Stage 1 gives 31 + 977 + 65537 = 66545.
  return Wrap(kSquare * s * s + kLinear * s + kConstant);
}

std::string FormatProgress(int32_t stage) {
  return std::to_string(EncodeProgress(stage)) + "\r\n" + std::to_string(ProgressCheck(stage)) + "\r\n";
}

std::optional<int32_t> ParseProgress(const std::string& bytes) {
  size_t pos = 0;
  int32_t encoded = 0, check = 0;
  if (!ReadInteger(bytes, pos, encoded) || !ReadInteger(bytes, pos, check)) return std::nullopt;
  // Truncating division; the remainder is not examined.
  int64_t decoded = (static_cast<int64_t>(encoded) - static_cast<int64_t>(kAddend)) / static_cast<int64_t>(kMultiplier);
  // The cast loses nothing: an encoded value of 32 bits divided by 7919 stays below 272,000 in
  // magnitude.
  int32_t stage = static_cast<int32_t>(decoded);
  if (check != ProgressCheck(stage)) return std::nullopt;
  return stage;
}

int32_t ReadProgressFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 1;
  std::ostringstream text;
  text << in.rdbuf();
  auto stage = ParseProgress(text.str());
  // A record that passes its check but names no stage is no progress.
  if (!stage || *stage < 1 || *stage > StageCount) return 1;
  return *stage;
}

void WriteProgressFile(const std::string& path, int32_t stageReached) {
  // Beside the target, so the rename stays within one filesystem and replaces the old file in a
  // single step.
  const std::string temp = path + ".tmp";
  const std::string text = FormatProgress(stageReached);
  auto fail = [&](const char* what) {
    // The message is built before unlink, which may change errno.
    std::string message = std::string("進行状況を保存できません: ") + path + " (" + what + ": " + std::strerror(errno) + ")";
    ::unlink(temp.c_str());
    throw EInOutError(message);
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::string message = std::string("進行状況を保存できません: ") + path + " (create: " + std::strerror(errno) + ")";
    throw EInOutError(message);
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      // An interrupted write is repeated from the same offset; a short one continues after the
      // bytes already taken.
      if (errno == EINTR) continue;
      // close may overwrite errno, and fail reads it for the message, so the write's own error is
      // kept across the call.
      int saved = errno;
      ::close(fd);
      errno = saved;
      fail("write");
    }
    done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so that a crash does not leave the final name on a file
  // whose contents never reached the disk.
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    fail("flush");
  }
  if (::close(fd) != 0) fail("close");
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("rename");
}
