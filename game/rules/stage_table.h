// The built-in stages and the stage lookup.
#pragma once
#include <string>

#include "app/game_state.h"

// The 50 built-in stage strings, [1..StageCount]; [0] is empty.
extern const char* const BuiltInStages[StageCount + 1];

// Fills StageTable[1..StageCount] with the built-in stages.
void FillStageTable(TGameState& GameState);

// The stage string of a stage number: StageTable[stage] for 1..StageCount,
// EditStage for stage <= 0. Must not be called with stage > StageCount.
const std::string& StageString(const TGameState& GameState, int32_t stage);
