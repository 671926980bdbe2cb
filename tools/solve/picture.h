// Pictures of stages, drawn by the game itself: its stage grid (as the
// editor and the ending show a stage) with its own sheets, on the headless
// backend.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Writes each (stage string, PNG path) as a 640 x 448 picture: the board
// with its ring of blocks. Throws with the reason when the game cannot be
// started or a file cannot be written.
void DrawStagePictures(const std::vector<std::pair<std::string, std::string>>& stages);
