#include "platform/sdl/fatal_box.h"

#include <SDL.h>

#include <cstdio>

void ShowFatalBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // Fails quietly where there is no display at all; stderr has the text.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}
