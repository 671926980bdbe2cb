#include "editor/stage_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/errors.h"

namespace {

constexpr size_t kNameBytes = 9;

// One UTF-8 sequence at the front of s: its length, 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, uint32_t& codePoint) {
  const auto byte = [&](size_t i) { return uint8_t(s[i]); };
  const uint8_t lead = byte(0);
  size_t length;
  if (lead < 0x80) { codePoint = lead; return 1; }
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; codePoint = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; codePoint = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; codePoint = lead & 0x07; }
  else return 0;
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Bytes the character takes in Shift-JIS.
size_t ShiftJisWidth(uint32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint >= 0xFF61 && codePoint <= 0xFF9F) return 1;  // half-width katakana
  return 2;
}

std::string SystemError(int error) { return std::strerror(error); }

[[noreturn]] void ThrowSaveError(const std::string& path, int error) {
  throw EInOutError("ステージファイルを保存できません: " + path + " (" + SystemError(error) + ")");
}

// Writes all of text to fd; false with errno set on failure.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::string ReadFirstLine(std::string_view bytes) {
  const size_t end = bytes.find_first_of(std::string_view("\r\x1A", 2));
  return std::string(bytes.substr(0, end));
}

std::string StageNameFromPath(std::string_view path) {
  const size_t folderEnd = path.find_last_of("/\\:");
  std::string_view name = folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);

  std::string result;
  size_t width = 0;
  while (!name.empty()) {
    uint32_t codePoint = 0;
    size_t length = Utf8SequenceLength(name, codePoint);
    std::string_view piece = name.substr(0, length);
    size_t pieceWidth = ShiftJisWidth(codePoint);
    if (length == 0) {  // a stray byte: shown as '?', as an unmappable character would be
      length = 1;
      piece = "?";
      pieceWidth = 1;
    }
    if (width + pieceWidth > kNameBytes) break;
    result += piece;
    width += pieceWidth;
    name.remove_prefix(length);
  }
  return result;
}

bool IsValidStageLine(std::string_view line) {
  if (line.size() != kStageLength) return false;
  for (char c : line)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

void WriteStageFileAtomically(const std::string& path, const std::string& text) {
  const std::string temp = TempPathFor(path);
  // O_NOFOLLOW: a link planted under the temporary name is refused, not written through.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) ThrowSaveError(path, errno);

  int error = 0;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    ThrowSaveError(path, error);
  }
}

std::string ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw EInOutError("ステージファイルを開けません: " + path + " (" + SystemError(error) + ")");
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw EInOutError("ステージファイルを読めません: " + path + " (" + SystemError(error) + ")");
    }
    bytes.append(buffer, size_t(n));
  }
  ::close(fd);  // read-only: nothing can be lost on close
  return bytes;
}

void EnterUserFolder(const std::string& dataDir) {
  const std::string folder = dataDir + "/user";
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (error)
    throw EInOutError("ステージファイルのフォルダーを開けません: " + folder + " (" + error.message() + ")");
}
