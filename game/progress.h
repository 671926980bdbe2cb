// The progress record "pass.dat": StageReached and its check value, two
// decimal lines ended by CR LF.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The record's two numbers for a stage (signed 32-bit, wrapping).
int32_t EncodeProgress(int32_t stageReached);
int32_t ProgressCheck(int32_t stageReached);

// The file's text for a stage: "<encoded>\r\n<check>\r\n".
std::string FormatProgress(int32_t stageReached);

// Decodes a record's bytes. Empty when fewer than two integers, a token that
// is not a decimal integer, or a check that does not match.
std::optional<int32_t> ParseProgress(const std::string& bytes);

// StageReached from the file at path: the decoded stage when the record is
// whole and lies in 1..StageCount, else 1. Only a regular file's first 4 KB
// are read; anything else (missing, a FIFO, a device) is stage 1 at once.
// Never raises.
int32_t ReadProgressFile(const std::string& path);

// Writes the record of the higher of stageReached and the stage the file
// holds at that moment (another game may share the folder), replacing the
// file whole or not at all (WriteSmallFile). On failure the old file stays
// whole and EInOutError is raised with a player-facing text.
void WriteProgressFile(const std::string& path, int32_t stageReached);
