#include "editor/stage_check.h"

#include <optional>

#include "game/game.h"
#include "platform/translation.h"

std::string StageCheckText(TStageLack lack, const TSearchResult& result) {
  if (lack == TStageLack::NoTarget) return _("ターゲットがありません");
  if (lack == TStageLack::NoArrow) return _("矢印がありません");
  switch (result.Verdict) {
    case TSearchVerdict::Solved:
      // One Japanese text, two English ones: "press" and "presses".
      return FillText(result.Presses == 1 ? C_("one press", "%s手で解けます") : _("%s手で解けます"),
                      {std::to_string(result.Presses)});
    case TSearchVerdict::Unsolvable: return _("このステージは解けません");
    case TSearchVerdict::Unknown: break;
  }
  return FillText(_("調べきれませんでした (%s 盤面)"), {std::to_string(result.BoardsExplored)});
}

void TGame::EditorCheckKey() {
  const TGameState& gs = GameState;
  const TStageLack lack = StageLack(gs.EditStage);
  TSearchResult result;
  if (lack == TStageLack::None) {
    // The hint's search, off the frame: frames and the box go on meanwhile.
    TBackgroundSearch search(Application.Backend());
    search.Limits = Search.Limits;
    search.TimedLimits = Search.TimedLimits;
    search.Start(SettleStart(gs.EditStage));
    std::optional<TSearchResult> answer;
    const bool answered = Application.WaitBox(_(StageCheckWaitText), [&] {
      if (!answer) answer = search.TakeAnswer();
      return answer.has_value();
    });
    // Cancelled: the search is dropped with the box, and nothing is said.
    if (!answered) return;
    result = *answer;
  }
  Application.MessageBox(StageCheckText(lack, result));
}
