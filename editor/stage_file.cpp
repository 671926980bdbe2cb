/*
 * Turns a path into a stage line or a stage name, and writes a line back. ReadStageLine cuts the
 * bytes it read with ReadFirstLine but does not check the digits, so a caller has to pass the
 * result through IsValidStageLine before it becomes a grid. File failures are rethrown as
 * EInOutError with a translated sentence. The one state changed outside the files is the process's
 * current directory, set by EnterUserFolder.
 */
#include "editor/stage_file.h"

#include <cstdint>
#include <filesystem>

#include "platform/errors.h"
#include "platform/small_file.h"
#include "platform/translation.h"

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
    // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  static const uint32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < Smallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

namespace {

constexpr size_t NameBytes = 9;

// Bytes the character takes in Shift-JIS.
size_t ShiftJisWidth(uint32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint >= 0xFF61 && codePoint <= 0xFF9F) return 1;  // half-width katakana
  return 2;
}

}  // namespace

std::string ReadFirstLine(std::string_view bytes) {
  // The explicit length 2 makes the set exactly CR and byte 26. With neither present, end is npos
  // and substr takes everything.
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
    // The decoder may have left a partial code point, so the width is set anew; length 1 keeps the
    // loop advancing.
    if (length == 0) {  // a stray byte: shown as '?', as an unmappable character would be
      length = 1;
      piece = "?";
      pieceWidth = 1;
    }
    // Four kanji take 8, a fifth would make 10, so the name ends there even if a narrower
    // character follows.
    if (width + pieceWidth > NameBytes) break;
    result += piece;
    width += pieceWidth;
    name.remove_prefix(length);
  }
  return result;
}

bool IsValidStageLine(std::string_view line) {
  if (line.size() != size_t(StageLength)) return false;
  for (char c : line)
    if (c < '0' || c > '9') return false;
  return true;
}

void WriteStageFile(const std::string& path, const std::string& text) {
  try {
    WriteSmallFile(path, [&] { return text; });
  } catch (const ESmallFileError& e) {
    throw EInOutError(FillText(_("ステージファイルを保存できません: %s (%s)"), {path, e.Reason()}));
  }
}

std::string ReadStageLine(const std::string& path) {
  try {
    // The extra byte exposes an overlong line: 217 digits fail the length check, while 216 digits
    // and a CR still pass.
    return ReadFirstLine(ReadSmallFile(path, size_t(StageLength) + 1));
  } catch (const ESmallFileError& e) {
    const char* what = e.Step() == "open" ? _("ステージファイルを開けません: %s (%s)") : _("ステージファイルを読めません: %s (%s)");
    throw EInOutError(FillText(what, {path, e.Reason()}));
  }
}

void EnterUserFolder(const std::string& dataDir) {
  const std::string folder = dataDir + "/user";
  std::error_code error;
  // The error_code overload reports failure without throwing filesystem_error, so callers meet
  // only EInOutError for it.
  std::filesystem::current_path(folder, error);
  if (error)
    throw EInOutError(FillText(_("ステージファイルのフォルダーを開けません: %s (%s)"), {folder, error.message()}));
}
