// Forced in first by the build into every source of the game (app/, game/,
// screens/, editor/) and of the rules and their solver: game code reaches the machine only through the
// platform's components (platform/*.h, the small-file helpers included) and
// the file libraries, which are built on their own (app/data_folders.cpp,
// editor/stage_file.cpp). Here, SDL's headers, files and folders, the
// environment and other programs are compile errors ("attempt to use
// poisoned ...").
#pragma once

// Declared before the poison, so that only the game's own code is barred
// (standard headers include some of these themselves).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iosfwd>

// Files, folders and streams on them.
#pragma GCC poison fopen freopen fdopen tmpfile ifstream ofstream fstream filebuf filesystem
#pragma GCC poison chdir fchdir fcntl chmod mkdir rmdir unlink rename opendir
// The environment and other programs.
#pragma GCC poison getenv system popen
// SDL and the libraries beneath the platform (their headers declare these).
#pragma GCC poison SDL_Init SDL_Quit TTF_Init Mix_OpenAudio FcInit
