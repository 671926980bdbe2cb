// Stage files: one line of 216 tile digits, no line end. Pure helpers for
// the editor's LOAD and SAVE; they never touch GameState.
#pragma once
#include <string>
#include <string_view>

// Cells of a stage string: 18 columns by 12 rows.
constexpr size_t kStageLength = 216;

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

// Called by LOAD before a line becomes the edited stage: true only for
// exactly 216 characters, each '0'..'9'. May not fail.
bool IsValidStageLine(std::string_view line);

// Called by SAVE and its tests: the temporary file written beside path
// before it is renamed over it. May not fail.
std::string TempPathFor(const std::string& path);

// Called by SAVE: writes text to TempPathFor(path), flushes it to disk and
// renames it over path, so an existing file is replaced whole or not at all.
// On any failure the temporary file is removed and EInOutError is thrown
// naming path; it may not leave a partial target behind.
void WriteStageFileAtomically(const std::string& path, const std::string& text);

// Called by LOAD: the whole file in binary. Throws EInOutError naming path
// when it is missing or cannot be read.
std::string ReadWholeFile(const std::string& path);

// Called by LOAD and SAVE before their dialog: makes dataDir + "/user" (the
// program's folder, or the player's data folder when installed) the current
// directory. Throws EInOutError naming the folder when that fails; it may
// not create the folder.
void EnterUserFolder(const std::string& dataDir);
