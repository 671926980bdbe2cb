// Reading a stage file for the solver, as the editor's LOAD reads it.
#pragma once
#include <string>

// The first line of the file at `path`: every byte before the first carriage
// return, the first byte 26 or the end. Throws std::runtime_error when the
// file cannot be opened or read, or when the line is not 216 digits.
std::string ReadStageFile(const std::string& path);
