// The least a program like the game must do, as the yardstick of the
// real-program section of bench/run: SDL's desktop full-screen window, a
// 640x480 streaming texture filled anew, scaled by the largest whole factor
// and presented 60 times a second on a fixed schedule. Esc or closing ends
// it. Logs its presents as the game does (MURUKA_PRESENT_LOG).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/sdl/present_log.h"

namespace {

constexpr int Width = 640, Height = 480;
constexpr long long PeriodNs = 1000000000LL / 60;

int Fail(const char* what) {
  std::fprintf(stderr, "bare window: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  SDL_Rect r{0, 0, Width, Height};
  SDL_GetDisplayBounds(0, &r);
  SDL_Window* window = SDL_CreateWindow("bare", r.x, r.y, r.w, r.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer");
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, Width, Height);
  if (!texture) return Fail("SDL_CreateTexture");
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);

  TPresentLog log;
  std::vector<uint32_t> picture(size_t(Width) * Height);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (uint32_t frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return 0;
    }
    // A new picture every frame: a band that moves down the screen.
    std::fill(picture.begin(), picture.end(), 0);
    const int band = int(frame % Height);
    std::fill_n(picture.begin() + ptrdiff_t(band) * Width, Width, 0xFFFFFFu);
    SDL_UpdateTexture(texture, nullptr, picture.data(), Width * 4);

    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const int scale = std::max(1, std::min(ow / Width, oh / Height));
    const SDL_Rect dst{(ow - Width * scale) / 2, (oh - Height * scale) / 2, Width * scale,
                       Height * scale};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    log.Presented();

    // Sleep to the next 1/60 s on a fixed schedule; a late frame starts a
    // new schedule rather than rushing to catch up.
    next.tv_nsec += PeriodNs;
    while (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
      next = now;
    else
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
