#include "editor/stage_check.h"

#include <new>

#include "app/form1.h"

std::string StageCheckText(TStageLack lack, const TSearchResult& result) {
  if (lack == TStageLack::NoTarget) return "ターゲットがありません";
  if (lack == TStageLack::NoArrow) return "矢印がありません";
  switch (result.Verdict) {
    case TSearchVerdict::Solved: return std::to_string(result.Presses) + "手で解けます";
    case TSearchVerdict::Unsolvable: return "このステージは解けません";
    case TSearchVerdict::Unknown: break;
  }
  return "調べきれませんでした (" + std::to_string(result.BoardsExplored) + " 盤面)";
}

void TForm1::EditorCheckKey() {
  const std::string& stage = GameState.EditStage;
  const TStageLack lack = StageLack(stage);
  TSearchResult result;
  if (lack == TStageLack::None) {
    TStageSearch search(stage, StageCheckLimits);
    bool outOfMemory = false;
    // A slice of the search each time the box's loop looks: frames go on
    // between slices, and the box shows once the search takes a while.
    const bool answered = Application.WaitBox(kStageCheckWaitText, [&] {
      try {
        return search.Step(kStageCheckSlice);
      } catch (const std::bad_alloc&) {
        // No room for more boards: a limit like the others.
        outOfMemory = true;
        return true;
      }
    });
    // Cancelled: nothing is said.
    if (!answered) return;
    result = search.Result();
    if (outOfMemory) result.Verdict = TSearchVerdict::Unknown;
  }
  Application.MessageBox(StageCheckText(lack, result));
}
