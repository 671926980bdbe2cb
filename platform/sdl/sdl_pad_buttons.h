// The game controller's buttons the game reads, by SDL's name: one table for
// the backend's translation and the tests' virtual controller.
#pragma once
#include <SDL.h>

#include <utility>

#include "platform/events.h"

inline constexpr std::pair<SDL_GameControllerButton, TPadButton> SdlPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, pbA},
    {SDL_CONTROLLER_BUTTON_B, pbB},
    {SDL_CONTROLLER_BUTTON_X, pbX},
    {SDL_CONTROLLER_BUTTON_Y, pbY},
    {SDL_CONTROLLER_BUTTON_BACK, pbBack},
    {SDL_CONTROLLER_BUTTON_START, pbStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pbLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pbRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pbUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pbDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pbLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pbRight},
};
