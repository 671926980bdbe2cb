#include "game/game_state.h"

void FillStageTable(TGameState& gs) {
  for (int stage = 1; stage <= StageCount; ++stage) gs.StageTable[size_t(stage)] = BuiltInStages[stage];
}

const std::string& StageString(const TGameState& gs, int32_t stage) {
  if (stage <= EditedStage) return gs.EditStage;
  // Never past the table, whatever the caller holds.
  return gs.StageTable[size_t(stage > StageCount ? StageCount : stage)];
}
