// The records file "record.dat", beside "pass.dat": the fewest presses each
// built-in stage was cleared with, and whether the assist line is on.
//   muruka2 records 1
//   assist 0|1
//   language NAME          (only once the help panel's switch has chosen one)
//   stage N PRESSES        (one line per stage with a record, N ascending)
//   check HEX              (FNV-1a of every byte before this line)
// Lines end with CR LF.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_state.h"

struct TRecords {
  std::array<int32_t, StageCount + 1> Fewest{};  // [1..StageCount]; 0 no record
  bool AssistLine = false;
  std::string Language;  // the language switch; empty when never used
  bool operator==(const TRecords&) const = default;
};

// The largest record kept; more presses than this are no record.
constexpr int32_t MaxRecordPresses = 99999;

std::string FormatRecords(const TRecords& records);

// The records of a file's bytes; empty when anything is off: another
// file's text, a damaged line, a stage out of order, a failed check.
std::optional<TRecords> ParseRecords(const std::string& bytes);

// The records in the file at path; no records when it is missing,
// unreadable, not a regular file or damaged. Never raises.
TRecords ReadRecordFile(const std::string& path);
// The same, empty where that reads as no records.
std::optional<TRecords> ReadRecordFileIfAny(const std::string& path);

// Ours with the fewer presses of the two kept for every stage; ours' assist
// and language switches.
TRecords MergeRecords(const TRecords& ours, const TRecords& theirs);

// Writes records to path whole or not at all and returns what was written:
// a record the file holds that is better than ours (another game in the
// same folder) is kept. Raises EInOutError with a player-facing text when
// the file cannot be written.
TRecords WriteRecordFile(const std::string& path, const TRecords& records);

// The records of a game, and back.
TRecords RecordsOf(const TGameState& gs);
void SetRecords(TGameState& gs, const TRecords& records);
