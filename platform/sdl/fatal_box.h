// A message box for failures before the game's window exists (no font, no
// music file, no display): shown by the system, also printed to stderr.
#pragma once
#include <string>

// Called at most once, at start-up, when the program cannot go on.
void ShowFatalBox(const std::string& title, const std::string& text);
