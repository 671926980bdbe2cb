// Stage codes: any stage as one short line of URL-safe text, to paste into a
// chat or put in a link (#stage=CODE), with a check against typos. Pure, but
// for ReadStageArgument, which may read a stage file.
//
// Format A, the one this game writes and reads:
//
//   M2 A PAYLOAD CHECK
//
// - "M2" starts every stage code; "A" is the format. A later format takes
//   the next letter, and this reader names the format it cannot read.
// - PAYLOAD: the stage's cells as bits, six to a character of the URL-safe
//   base-64 alphabet (A-Z a-z 0-9 - _ stand for 0..63), most significant bit
//   first; the last character is filled up with 0 bits.
//   The cells are taken row by row, as in a stage line. Each run of one
//   tile digit (1..9), as long as it goes on, is written as three fields:
//     gap+1   the count of empty cells ("0") before the run, plus one (Gamma)
//     digit   the run's digit, 4 bits
//     length  the count of cells in the run, 1..216 (Gamma)
//   Gamma writes n >= 1 as its binary digits preceded by one 0 fewer than
//   there are digits (1 -> "1", 2 -> "010", 5 -> "00101"). The empty cells
//   after the last run are not written: an empty board has no payload.
// - CHECK: three characters, the CRC-16 (polynomial 0x1021, start 0xFFFF,
//   as CCITT) of the code's characters before it, in 18 bits. It catches
//   every single wrong character and every swap of two neighbours.
//
// A stage has one code: the reader refuses anything the writer would not
// write (a run split in two, a run of "0", fill bits other than 0). A code
// is 6 characters for an empty board, 30 or so for a typical stage and
// never more than MaxStageCodeLength.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "game/rules/board.h"

// "M2" and the format letter.
inline constexpr std::string_view StageCodePrefix = "M2A";
inline constexpr int StageCodeCheckLength = 3;
// 6 bits at most for each cell (a run of one tile after another).
inline constexpr int MaxStageCodeLength = int(StageCodePrefix.size()) + StageLength + StageCodeCheckLength;
// What precedes the code in a link to a stage.
inline constexpr std::string_view StageLinkMarker = "#stage=";

// What is wrong with a code, or with a stage line that stood in for one.
enum class TStageCodeFault {
  Empty,            // nothing but white space
  NotACode,         // does not start with "M2"
  UnknownFormat,    // "M2" and a format letter this game does not read (Text)
  BadCharacter,     // Position: the first character outside the alphabet (Text)
  TooShort,         // Value: its length, below prefix and check
  TooLong,          // Value: its length, above MaxStageCodeLength
  CheckFailed,      // the check does not match: a typo, a character lost or added
  DigitOutOfRange,  // Position: the cell, Value: the digit (10..15)
  TooManyCells,     // runs past the 216th cell
  Damaged,          // the check matches but the bits are not a stage's
  LineLength,       // a stage line: Value its length (217: more than 216)
  LineNotDigit,     // a stage line: Position the first character not a digit
};

struct TStageCodeError {
  TStageCodeFault Fault = TStageCodeFault::Empty;
  int Position = 0;  // 1-based character of the code or line, or cell
  int Value = 0;
  std::string Text;  // the character or format letter as shown to the player
};

// A stage read from a code or a pasted text: its 216 digits, or what is wrong.
struct TStageRead {
  std::string Stage;
  std::optional<TStageCodeError> Error;
  bool Ok() const { return !Error; }
};

// Japanese: the game's own sentence, in the chosen language (platform/translation.h);
// English: the tools' sentence.
enum class TMessageLanguage { Japanese, English };

// The code of a stage of 216 digits '0'..'9'; any other stage throws
// std::invalid_argument.
std::string EncodeStageCode(std::string_view stage);

// The check of a code's characters before it ("M2A" and the payload).
std::string StageCodeCheck(std::string_view body);

// A code, with white space around it, or a link ending in "#stage=CODE".
// Never throws.
TStageRead ReadStageCode(std::string_view text);

// What a player pastes: a stage code or link, a stage line of 216 digits,
// or a stage file's text (its first line, as LOAD reads it). Text that
// starts with a digit is a stage line. White space around it is dropped.
// Never throws.
TStageRead ReadStageText(std::string_view text);

// What is wrong with a stage line (216 digits), or nothing.
std::optional<TStageCodeError> StageLineError(std::string_view line);

// One sentence for the player: Japanese for the game's boxes, English for
// the command-line tools.
std::string StageCodeErrorText(const TStageCodeError& error,
                               TMessageLanguage language = TMessageLanguage::Japanese);

// A stage that could not be read from a code, a line or a stage file's
// content; what() is the sentence.
struct EStageCodeError : std::runtime_error {
  EStageCodeError(const std::string& message, TStageCodeError error)
      : std::runtime_error(message), Error(std::move(error)) {}
  TStageCodeError Error;
};

// Whether a command-line argument is a stage file's path or stage text (a
// code, a link or a stage line): text when it holds "#stage=", starts with
// "M2" or a digit, and holds no '/' and does not end in ".zbo". A file
// named like a code is reached as "./NAME".
enum class TStageArgument { File, Text };
TStageArgument StageArgumentKind(std::string_view argument);

// The stage an argument names (`muruka2 FILE.zbo`, `muruka2 CODE`): a stage
// file read as LOAD reads it, or stage text (ReadStageText). Throws
// EInOutError naming the file when it cannot be read (ReadStageLine), and
// EStageCodeError (the file's path first) when it holds no stage.
std::string ReadStageArgument(const std::string& argument,
                              TMessageLanguage language = TMessageLanguage::Japanese);
