/*
 * Collects the bytes of a stage file's first line and accepts them only as exactly 216 digits.
 */
#include "tools/solve/stage_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadStageFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot open the file");
  std::string line;
  for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
    // A line feed does not end the line: 216 digits followed by '\n' count as 217 characters and
    // are refused.
    if (*it == '\r' || *it == '\x1a') break;
    line += *it;
  }
  if (file.bad()) throw std::runtime_error(path + ": cannot read the file");
  if (line.size() != 216)
    throw std::runtime_error(path + ": the first line has " + std::to_string(line.size()) +
                             " characters, a stage has 216");
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9')
      throw std::runtime_error(path + ": character " + std::to_string(i + 1) + " is not a digit");
  }
  return line;
}
