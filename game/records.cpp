/*
 * Turns the stage records and two settings into a checked text file and back. FormatRecords ends
 * its text with a checksum of all the lines before it, and ParseRecords takes a file whole or not
 * at all. WriteRecordFile merges with what the file holds before replacing it and returns the
 * result, while RecordsOf and SetRecords carry the values out of and into the game state.
 */
#include "game/records.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <cstdio>
#include <sstream>

#include "game/progress.h"
#include "platform/small_file.h"
#include "platform/translation.h"

namespace {

// ParseRecords compares the whole line, so a changed header makes files already written count as
// no records.
const char* const RecordsHeader = "muruka2 records 1";
// The game writes under 1 KB; a bigger file is no record file of ours.
constexpr size_t RecordsFileLimit = 4096;

// 32-bit FNV-1a; it relies on unsigned wrap-around, and on unsigned char so that bytes above 127
// are not sign-extended.
uint32_t Fnv1a(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Leading zeros are kept, as the check is compared as text: 42 becomes "0000002a". Eight digits
// and the closing null fill the array.
std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// A whole decimal number without sign or leading zeros, at most 1..max.
std::optional<int32_t> Number(const std::string& text, int32_t max) {
  // Nine digits always fit the int32_t returned. Refusing a leading zero rules out 0 itself and
  // leaves each number one spelling.
  if (text.empty() || text.size() > 9 || text[0] == '0') return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return int32_t(value);
}

// A language's name as the switch keeps it: "ja", "en", "pt_BR".
bool LanguageName(const std::string& name) {
  if (name.empty() || name.size() > 16) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

}  // namespace

std::string FormatRecords(const TRecords& records) {
  std::string text = std::string(RecordsHeader) + "\r\n";
  text += std::string("assist ") + (records.AssistLine ? "1" : "0") + "\r\n";
  // An empty name gets no line, since ParseRecords refuses a language line without one.
  if (!records.Language.empty()) text += "language " + records.Language + "\r\n";
  for (int stage = 1; stage <= StageCount; ++stage) {
    const int32_t fewest = records.Fewest[size_t(stage)];
    // A number outside this range would make ParseRecords refuse the whole file, not just its
    // line.
    if (fewest >= 1 && fewest <= MaxRecordPresses)
      text += "stage " + std::to_string(stage) + " " + std::to_string(fewest) + "\r\n";
  }
  return text + "check " + Hex(Fnv1a(text)) + "\r\n";
}

std::optional<TRecords> ParseRecords(const std::string& bytes) {
  // The check covers every byte before its line, so any change shows.
  const size_t checkAt = bytes.rfind("check ");
  // The last "check " counts, and it must stand at the start of a line.
  if (checkAt == std::string::npos || (checkAt > 0 && bytes[checkAt - 1] != '\n')) return std::nullopt;
  // Comparing up to the end of the bytes also refuses anything after the check line.
  if (bytes.compare(checkAt, std::string::npos, "check " + Hex(Fnv1a(bytes.substr(0, checkAt))) + "\r\n") != 0)
    return std::nullopt;

  std::istringstream in(bytes.substr(0, checkAt));
  std::string line;
  // Hands out the next line without its CR LF; a line that is empty or lacks the CR fails.
  auto next = [&]() -> bool {
    if (!std::getline(in, line) || line.empty() || line.back() != '\r') return false;
    line.pop_back();
    return true;
  };
  TRecords records;
  if (!next() || line != RecordsHeader) return std::nullopt;
  if (!next() || (line != "assist 0" && line != "assist 1")) return std::nullopt;
  records.AssistLine = line == "assist 1";
  int last = 0;
  // The language line is optional; its first letter tells it from a stage line.
  if (in.peek() == 'l') {
    if (!next() || line.rfind("language ", 0) != 0 || !LanguageName(line.substr(9))) return std::nullopt;
    records.Language = line.substr(9);
  }
  while (in.peek() != std::char_traits<char>::eof()) {
    if (!next() || line.rfind("stage ", 0) != 0) return std::nullopt;
    // The search starts after "stage ", six characters: in "stage 12 7" the gap is at 8, which
    // splits off "12" and "7".
    const size_t gap = line.find(' ', 6);
    if (gap == std::string::npos) return std::nullopt;
    const auto stage = Number(line.substr(6, gap - 6), StageCount);
    const auto fewest = Number(line.substr(gap + 1), MaxRecordPresses);
    // Stages must rise strictly, so after stage 3 a second 3 or a 2 refuses the file.
    if (!stage || !fewest || *stage <= last) return std::nullopt;
    records.Fewest[size_t(*stage)] = *fewest;
    last = *stage;
  }
  return records;
}

std::optional<TRecords> ReadRecordFileIfAny(const std::string& path) {
  // Missing, unreadable or no regular file: no records, silently.
  const auto bytes = ReadSmallFileIfAny(path, RecordsFileLimit + 1);
  // Reading one byte past the limit tells a file of exactly 4096 bytes from a longer one, which is
  // refused rather than cut.
  if (!bytes || bytes->size() > RecordsFileLimit) return std::nullopt;
  return ParseRecords(*bytes);
}

TRecords ReadRecordFile(const std::string& path) { return ReadRecordFileIfAny(path).value_or(TRecords{}); }

// Settings come from ours; only the press counts are compared. 0 means no record and never wins: 0
// and 7 give 7, 5 and 3 give 3.
TRecords MergeRecords(const TRecords& ours, const TRecords& theirs) {
  TRecords merged = ours;
  for (int stage = 1; stage <= StageCount; ++stage) {
    int32_t& fewest = merged.Fewest[size_t(stage)];
    const int32_t other = theirs.Fewest[size_t(stage)];
    if (other > 0 && (fewest == 0 || other < fewest)) fewest = other;
  }
  return merged;
}

TRecords WriteRecordFile(const std::string& path, const TRecords& records) {
  // Another game in the same folder may have set records since this one
  // started: the fewer presses of the two are kept for every stage.
  TRecords merged;
  // The file is read inside the callback, as part of the write. One that does not parse counts as
  // empty and is replaced by our records.
  auto merge = [&] {
    merged = MergeRecords(records, ReadRecordFile(path));
    return FormatRecords(merged);
  };
  try {
    WriteSmallFile(path, merge);
  } catch (const ESmallFileError& e) {
    throw EInOutError(FillText(_("記録を保存できません: %s"), {e.what()}));
  }
  return merged;
}

// The copies below check no bounds, so both arrays must have the same length.
static_assert(std::extent_v<decltype(TGameState::StageRecord)> == std::tuple_size_v<decltype(TRecords::Fewest)>,
              "a game's records and the file's are the same stages");

TRecords RecordsOf(const TGameState& gs) {
  TRecords records;
  std::copy(std::begin(gs.StageRecord), std::end(gs.StageRecord), records.Fewest.begin());
  records.AssistLine = gs.AssistLine;
  records.Language = gs.Language;
  return records;
}

// Replaces what the state holds without comparing, so records to be kept must be merged in
// beforehand.
void SetRecords(TGameState& gs, const TRecords& records) {
  std::copy(records.Fewest.begin(), records.Fewest.end(), std::begin(gs.StageRecord));
  gs.AssistLine = records.AssistLine;
  gs.Language = records.Language;
}
