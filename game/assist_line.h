// The texts of the play strip's assists, as they are drawn (the fit of every
// language's texts is checked with them).
#pragma once
#include <string>

#include "game/game_state.h"

// Tab's line: presses, then the stage's record and fewest (stages only).
std::string AssistLineText(const TGameState& gs);
// Where it starts: right of the stage's text, or beside the edited stage's EDIT button.
int AssistLineX(const TGameState& gs, int stageTextWidth);
// The hint's line under the board (dead end, gave up, searching); empty for none.
std::string HintLineText(const TGameState& gs);
// The assist line's and the hint line's sizes in points.
constexpr int AssistLinePoints = 16, HintLinePoints = 14;
