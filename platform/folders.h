// The process's current folder, where bare names are looked up (the music
// file, the file dialogs' first listing).
#pragma once
#include <string>

// Makes path the current folder; false when it cannot be entered.
bool SetCurrentFolder(const std::string& path);
