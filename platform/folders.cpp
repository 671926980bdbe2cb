/*
 * Changes the process's current folder, reporting failure as false without throwing.
 */
#include "platform/folders.h"

#include <filesystem>
#include <system_error>

bool SetCurrentFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::current_path(path, error);
  return !error;
}
