/*
 * Runs and draws one frame of play. PlayFrame deals with the hint and the watch first, then lets
 * the rules advance the play state while they call the painter back for each drop and cell. The
 * overlay comes last, so buttons, marks and text lie over the board and show the state after the
 * rules have run.
 */
#include <string>

#include "game/game.h"
#include "game/attempt.h"
#include "game/colors.h"
#include "game/hover.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "platform/canvas.h"

namespace {

// Draws the play frame where its rules call for it: each drop before it
// moves, each board cell in board order, a dissolving one before its
// StepDissolve.
class TFormPlayPainter : public TPlayPainter {
 public:
  explicit TFormPlayPainter(TGame& form) : form_(form) {}

  void DrawDrop(int x, int y, int dir) override {
    // Directions count from 1 and image patterns from 0, so dir 1 draws pattern 0.
    form_.Image(imgDrop).Draw(form_.Surface(), x, y, dir - 1);
  }

  void DrawBoardCell(int col, int row, char digit) override {
    const TGameState& gs = form_.GameState;
    const int x = col * 32, y = row * 32;
    // InsideStage must hold before col and row may index DissolveTick.
    if (digit == TileDissolving && InsideStage(col, row)) {
      const int t = gs.Play.DissolveTick[col][row];
      // The image shrinks around the cell's middle as the tick grows: t = 40 gives a size of 40 by
      // 40 and pattern 2.
      form_.Image(imgTarget).DrawRotate(form_.Surface(), x + 16, y + 16, 80 - t, 80 - t, t / 20, 0.5, 0.5, t);
      return;
    }
    int dx = 0, dy = 0;
    // Arrows tremble while the stage is being played.
    if (IsArrow(digit) && gs.Play.Outcome == ocPlaying) {
      // Gives -1, 0 or 1, so an arrow strays at most one pixel each way.
      dx = form_.Random(3) - 1;
      dy = form_.Random(3) - 1;
    }
    form_.DrawTile(digit, x + dx, y + dy, gs.Play.AnimTick / 5);
  }

 private:
  TGame& form_;
};

int CentredX(TCanvas& canvas, const std::string& text) { return 320 - canvas.TextWidth(text) / 2; }

void GrowBanner(TGameState& gs, int LagCount) {
  // Whole steps only: a LagCount of 25 adds 2.
  gs.Play.BannerSize += LagCount / 10;
  if (gs.Play.BannerSize > 80) gs.Play.BannerSize = 80;
}

}  // namespace

void TGame::PlayFrame(int LagCount) {
  TakeHintAnswer();
  WatchStep();
  // Taken before the rules run, so that OpenNextStage and NoteClear are called just in the frame
  // that clears the stage, not in each one after it.
  const bool wasCleared = GameState.Play.Outcome == ocCleared;
  TFormPlayPainter painter(*this);
  PlayFrameRules(GameState.Play, &painter);
  if (!wasCleared && GameState.Play.Outcome == ocCleared) {
    OpenNextStage(GameState);
    NoteClear();
  }
  DrawPlayOverlay(LagCount);
}

void TGame::DrawPlayOverlay(int LagCount) {
  TGameState& gs = GameState;
  if (gs.Play.Outcome == ocCleared) {
    // A lit arrow jumps to 2, 0 or -2 pixels beside its place; its hover area stays where it is.
    const int x = PlayNextButton.X() + (gs.HoverNext == 1 ? 2 * (1 - Random(3)) : 0);
    Image(PlayNextButton.Image).Draw(Surface(), x, PlayNextButton.Y(), gs.HoverNext);
  }
  if (gs.Play.Outcome == ocFailed)
    Image(imgBurst).Draw(Surface(), gs.Play.BurstX, gs.Play.BurstY, gs.Play.AnimTick / 5);
  if (gs.Stage == EditedStage)
    Image(PlayEditButton.Image).Draw(Surface(), PlayEditButton.X(), PlayEditButton.Y(), gs.HoverPlayEdit);
  DrawHintMark(LagCount);
  DrawKeyCursor();

  TCanvasBracket canvas(Surface());
  canvas->Brush.Style = bsClear;
  canvas->Font.Color = ColorWhite;
  canvas->Font.Size = 22;
  const std::string stageText = "STAGE: " + (gs.Stage > EditedStage ? std::to_string(gs.Stage) : gs.EditName);
  canvas->TextOut(2, 448, stageText);
  canvas->TextOut(384, 448, "Speed: " + std::to_string(gs.Play.Speed));
  // The width is measured while the font still has the size stageText was drawn in; the banners
  // below change it.
  DrawAssistText(*canvas, gs.AssistLine ? canvas->TextWidth(stageText) : 0);
  if (gs.Play.Outcome == ocFailed) {
    canvas->Font.Color = Random(0xFFFFFF);
    canvas->Font.Size = gs.Play.BannerSize;
    const std::string headline = "ZOBO OVER";
    canvas->TextOut(CentredX(*canvas, headline), 100, headline);
    canvas->Font.Size = 20;
    const std::string hint = "Push [Reset] or [Title] !!";
    canvas->TextOut(CentredX(*canvas, hint), 320, hint);
    // The same line again, one pixel up and left, turns the first copy into its shadow.
    canvas->Font.Color = Random(255);
    canvas->TextOut(319 - canvas->TextWidth(hint) / 2, 319, hint);
    GrowBanner(gs, LagCount);
  }
  if (gs.Play.Outcome == ocCleared) {
    canvas->Font.Color = Random(0xFFFFFF);
    canvas->Font.Size = gs.Play.BannerSize;
    const std::string headline = "<CLEAR!!>";
    canvas->TextOut(CentredX(*canvas, headline), 100, headline);
    canvas->Font.Size = 20;
    const std::string praise = "Very good! You are cleard stage " + std::to_string(gs.Stage) + ".";
    canvas->TextOut(CentredX(*canvas, praise), 300, praise);
    GrowBanner(gs, LagCount);
  }
  if (gs.DebugOverlay) DrawDebugOverlay(*canvas, true);
}

// Blocks and arrows take their pattern from the digit and ignore the argument; a digit that
// matches no branch draws nothing.
void TGame::DrawTile(char digit, int x, int y, int pattern) {
  if (digit == TileBlock || IsArrow(digit)) Image(imgTiles).Draw(Surface(), x, y, TilePattern(digit));
  else if (digit == TileHazard) Image(imgHazard).Draw(Surface(), x, y, pattern);
  else if (digit == TileTarget) Image(imgTarget).Draw(Surface(), x, y, pattern);
}
