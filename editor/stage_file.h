// Stage files: one line of 216 tile digits, no line end. Pure helpers for
// the editor's LOAD and SAVE; they never touch GameState.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/rules/board.h"

// Called by LOAD on a file's whole content: the bytes before the first CR
// (13), the first byte 26 or the end. A lone LF is an ordinary character.
// May not fail; an empty input gives an empty line.
std::string ReadFirstLine(std::string_view bytes);

// Called by LOAD and SAVE with the chosen path: the file name without folder
// (cut after the last '/', '\' or ':') and without extension (from the last
// '.'), kept to at most 9 bytes as the name would count in Shift-JIS
// (ASCII and half-width katakana 1, others 2; a character that does not fit
// is dropped whole). Bytes that are not UTF-8 become '?'. May not fail.
std::string StageNameFromPath(std::string_view path);

// The UTF-8 sequence at the front of s (not empty): its length and code
// point, or 0 when it is no valid UTF-8 (overlong forms and surrogates
// included). May not fail.
size_t Utf8SequenceLength(std::string_view s, uint32_t& codePoint);

// Called by LOAD before a line becomes the edited stage: true only for
// exactly 216 characters, each '0'..'9'. May not fail.
bool IsValidStageLine(std::string_view line);

// Called by SAVE: writes text to path, replacing any file there whole or
// not at all (WriteSmallFile: a fresh temporary file beside it, renamed
// over it). A read-only file is refused. Throws EInOutError naming path.
void WriteStageFile(const std::string& path, const std::string& text);

// Called by LOAD and the solver: the first line of the stage file at path
// (ReadFirstLine), read from no more than its first StageLength + 1 bytes,
// which decide: a longer line is refused by its length all the same. Throws
// EInOutError naming path when the file is missing, is no regular file (a
// FIFO, a device, a folder) or cannot be read; never waits on the file.
std::string ReadStageLine(const std::string& path);

// Called by LOAD and SAVE before their dialog: makes dataDir + "/user" (the
// program's folder, or the player's data folder when installed) the current
// directory. Throws EInOutError naming the folder when that fails; it may
// not create the folder.
void EnterUserFolder(const std::string& dataDir);
