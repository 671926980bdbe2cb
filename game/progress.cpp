#include "game/progress.h"

#include <algorithm>
#include <utility>

#include "game/game_state.h"
#include "platform/small_file.h"
#include "platform/translation.h"

namespace {

// Fixed for the program; the same for writing and reading.
constexpr uint32_t Multiplier = 7919;
constexpr uint32_t Addend = 104729;
constexpr uint32_t Square = 31, Linear = 977, Constant = 65537;

// The record the game writes is under 30 bytes; a page leaves room for
// blank lines and notes added by hand.
constexpr size_t RecordLimit = 4096;

// Signed 32-bit arithmetic with wrap-around, without undefined behaviour.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

// Reads one integer: skips blanks and line ends, takes the token up to the
// next blank, control character or end, then discards the rest of the line.
bool ReadInteger(const std::string& s, size_t& pos, int32_t& value) {
  while (pos < s.size() && (IsBlank(s[pos]) || IsLineEnd(s[pos]))) ++pos;
  size_t start = pos;
  while (pos < s.size() && !IsBlank(s[pos]) && !IsControl(s[pos])) ++pos;
  std::string token = s.substr(start, pos - start);
  while (pos < s.size() && s[pos] != '\n') ++pos;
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
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

int32_t EncodeProgress(int32_t stage) {
  return Wrap(Multiplier * static_cast<uint32_t>(stage) + Addend);
}

int32_t ProgressCheck(int32_t stage) {
  uint32_t s = static_cast<uint32_t>(stage);
  return Wrap(Square * s * s + Linear * s + Constant);
}

std::string FormatProgress(int32_t stage) {
  return std::to_string(EncodeProgress(stage)) + "\r\n" + std::to_string(ProgressCheck(stage)) + "\r\n";
}

std::optional<int32_t> ParseProgress(const std::string& bytes) {
  size_t pos = 0;
  int32_t encoded = 0, check = 0;
  if (!ReadInteger(bytes, pos, encoded) || !ReadInteger(bytes, pos, check)) return std::nullopt;
  // Truncating division; the remainder is not examined.
  int64_t decoded = (static_cast<int64_t>(encoded) - static_cast<int64_t>(Addend)) / static_cast<int64_t>(Multiplier);
  int32_t stage = static_cast<int32_t>(decoded);
  if (check != ProgressCheck(stage)) return std::nullopt;
  return stage;
}

int32_t ReadProgressFile(const std::string& path) {
  // Missing, unreadable or no regular file: no progress, silently.
  std::string bytes;
  if (auto read = ReadSmallFileIfAny(path, RecordLimit + 1))
    bytes = std::move(*read);
  else
    return 1;
  if (bytes.size() > RecordLimit) {
    // Only the first page counts. A token that runs on past its edge is left
    // out, so that a cut number never passes for another.
    const char next = bytes[RecordLimit];
    bytes.resize(RecordLimit);
    if (!IsBlank(next) && !IsControl(next))
      while (!bytes.empty() && !IsBlank(bytes.back()) && !IsControl(bytes.back())) bytes.pop_back();
  }
  auto stage = ParseProgress(bytes);
  // A record that passes its check but names no stage is no progress.
  if (!stage || *stage < 1 || *stage > StageCount) return 1;
  return *stage;
}

void WriteProgressFile(const std::string& path, int32_t stageReached) {
  // Progress only grows. Another game in the same folder may have written a
  // higher stage since this one started; the higher of the two is kept.
  try {
    WriteSmallFile(path, [&] { return FormatProgress(std::max(stageReached, ReadProgressFile(path))); });
  } catch (const ESmallFileError& e) {
    throw EInOutError(FillText(_("進行状況を保存できません: %s"), {e.what()}));
  }
}
