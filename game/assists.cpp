// Play assists on keys the design leaves unused: undo (Z, Backspace), a hint
// from the solver (H), and the assist line with the press count and records
// (Tab). Left unused, the play screen is the designed one.
#include <string>

#include "game/assist_line.h"
#include "game/colors.h"
#include "game/game.h"
#include "game/rules/drop_rules.h"
#include "game/attempt.h"
#include "game/rules/stage_solutions.h"
#include "platform/canvas.h"
#include "platform/translation.h"

namespace {

constexpr int HintShowMs = 2000;
constexpr int HintBlinkMs = 250;
// The ring row under the stage: the hint lines cover no tile there.
constexpr int HintLineY = 420;
constexpr int AssistLineY = 454;
// Beside the edited stage's EDIT button.
constexpr int AssistLineXEdited = 252;

}  // namespace

std::string AssistLineText(const TGameState& gs) {
  std::string text = FillText(_("手数 %s"), {std::to_string(gs.PressHistory.Presses)});
  if (gs.Stage < 1 || gs.Stage > StageCount) return text;  // an edited stage has no record
  const int32_t record = gs.StageRecord[gs.Stage];
  if (gs.NewRecord) text += _("  新記録!");
  else text += FillText(_("  記録 %s"), {record > 0 ? std::to_string(record) : std::string("-")});
  // The stored fewest counts presses on a settled board; a record made with
  // presses while drops flew may lie below it, and then is the fewest known.
  int32_t fewest = StageSolutions[gs.Stage].Presses;
  if (record > 0 && record < fewest) fewest = record;
  return text + FillText(_("  最少 %s"), {std::to_string(fewest)});
}

int AssistLineX(const TGameState& gs, int stageTextWidth) {
  return gs.Stage > EditedStage ? 2 + stageTextWidth + 18 : AssistLineXEdited;
}

std::string HintLineText(const TGameState& gs) {
  if (gs.HintDeadEnd) return _("もうクリアできないゾボ… Z で手を戻せるゾボ");
  if (gs.HintGaveUp) return _("ヒントは探しきれなかったゾボ…（探す量の上限）");
  if (gs.HintSearching) return _("ヒントを考え中ゾボ…");
  return {};
}

void TGame::PlayKey(uint16_t Key, TShiftState Shift) {
  TGameState& gs = GameState;
  if ((Key == VK_Z || Key == VK_BACK) && gs.Scene == scPlay) UndoKey();
  if (Key == VK_H && gs.Scene == scPlay && !AnyDropLive(gs.Play)) HintKey();
  if (Key == VK_TAB && gs.Scene == scPlay) AssistLineKey();
  if (Key == VK_F6 && gs.Scene == scPlay && gs.Stage == EditedStage) WatchKey();
  PlayButtonKeys(Key, Shift);
}

void TGame::UndoKey() {
  TGameState& gs = GameState;
  const bool afterDeadEnd = gs.HintDeadEnd;
  if (!gs.PressHistory.Undo(gs.Play)) return;
  ClearHint(gs);
  Search.Cancel();
  QueueSound(gs, SndClick);
  // The player was told to take presses back: tell them when it is open
  // again (when nothing flies, as for the key).
  if (afterDeadEnd && !AnyDropLive(gs.Play)) HintKey();
}

void TGame::HintKey() {
  TGameState& gs = GameState;
  if (gs.Play.Outcome != ocPlaying || gs.HintSearching) return;
  ClearHint(gs);
  gs.HintSearching = true;
  Search.StartFromPlay(gs.Play);
}

void TGame::AssistLineKey() {
  GameState.AssistLine = !GameState.AssistLine;
  WriteRecords();
}

void TGame::TakeHintAnswer() {
  TGameState& gs = GameState;
  // A launch, an undo or a stage start forgot the search: drop it.
  if (!gs.HintSearching || !Search.Busy()) {
    Search.Cancel();
    gs.HintSearching = false;
    return;
  }
  const std::optional<TSearchResult> answer = Search.TakeAnswer();
  if (!answer) return;
  gs.HintSearching = false;
  switch (answer->Verdict) {
    case TSearchVerdict::Solved:
      if (gs.Watching) {
        // The watch plays the whole solution; none left is nothing to watch.
        for (size_t i = 0; i < answer->Solution.size(); ++i) {
          const TCell cell = answer->Solution[i];
          gs.WatchPresses.push_back({cell.Col, cell.Row, i < answer->Waits.size() ? answer->Waits[i] : 0});
        }
        if (gs.WatchPresses.empty()) StopWatch();
        break;
      }
      // No press left to show when the last target is already dissolving.
      if (!answer->Solution.empty()) {
        gs.HintCol = answer->Solution.front().Col;
        gs.HintRow = answer->Solution.front().Row;
        gs.HintClock = 0;
      }
      break;
    case TSearchVerdict::Unsolvable:
      gs.HintDeadEnd = true;
      break;
    case TSearchVerdict::Unknown:
      gs.HintGaveUp = true;
      break;
  }
  // Told as the hint tells it, the watch has nothing to play.
  if (gs.Watching && answer->Verdict != TSearchVerdict::Solved) StopWatch();
}

void TGame::NoteClear() {
  TGameState& gs = GameState;
  if (gs.Stage < 1 || gs.Stage > StageCount || gs.PressHistory.Presses < 1) return;
  int32_t& record = gs.StageRecord[gs.Stage];
  if (record > 0 && record <= gs.PressHistory.Presses) return;
  record = gs.PressHistory.Presses;
  gs.NewRecord = true;
  RecordsUnsaved = true;
}

void TGame::DrawHintMark(int LagCount) {
  TGameState& gs = GameState;
  if (gs.HintCol <= 0 || gs.HintRow <= 0) return;
  Image(imgCellCursor).Draw(Surface(), gs.HintCol * 32, gs.HintRow * 32, gs.HintClock / HintBlinkMs % 2);
  gs.HintClock += LagCount;
  if (gs.HintClock >= HintShowMs) {
    gs.HintCol = 0;
    gs.HintRow = 0;
    gs.HintClock = 0;
  }
}

void TGame::DrawAssistText(TCanvas& canvas, int stageTextWidth) {
  const TGameState& gs = GameState;
  if (gs.AssistLine) {
    canvas.Font.Size = AssistLinePoints;
    canvas.Font.Color = ColorPaleYellow;
    canvas.TextOut(AssistLineX(gs, stageTextWidth), AssistLineY, AssistLineText(gs));
  }
  // Dark text in a white box, readable over the trees of the ring.
  const std::string line = HintLineText(gs);
  const int32_t color = gs.HintDeadEnd ? ColorRed : gs.HintGaveUp ? ColorBrown : ColorNavy;
  if (line.empty()) return;
  canvas.Font.Size = HintLinePoints;
  canvas.Font.Color = color;
  canvas.Brush.Style = bsSolid;
  canvas.TextOut(320 - canvas.TextWidth(line) / 2, HintLineY, line);
  canvas.Brush.Style = bsClear;
}
