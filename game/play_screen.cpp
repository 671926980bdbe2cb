#include <string>

#include "app/form1.h"
#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "platform/canvas.h"

namespace {

// Draws each drop with the pattern of its heading, before it moves.
class TFormDropPainter : public TDropPainter {
 public:
  explicit TFormDropPainter(TForm1& form) : form_(form) {}
  void DrawDrop(int x, int y, int dir) override {
    form_.Image(imgDrop).Draw(form_.Surface(), x, y, dir - 1);
  }
 private:
  TForm1& form_;
};

bool InStage(int col, int row) { return col >= 1 && col <= 18 && row >= 1 && row <= 12; }

int CentredX(TCanvas& canvas, const std::string& text) { return 320 - canvas.TextWidth(text) / 2; }

void GrowBanner(TGameState& gs, int LagCount) {
  gs.BannerSize += LagCount / 10;
  if (gs.BannerSize > 80) gs.BannerSize = 80;
}

}  // namespace

void TForm1::PlayFrame(int LagCount) {
  TGameState& gs = GameState;
  if (gs.Outcome != ocPlaying)
    for (int slot = 1; slot <= 4; ++slot) gs.DropDir[slot] = 0;
  TFormDropPainter painter(*this);
  StepDrops(gs, &painter);
  DrawBoard();
  gs.AnimTick = gs.AnimTick + 1 > 19 ? 0 : gs.AnimTick + 1;
  DrawPlayOverlay(LagCount);
}

void TForm1::DrawBoard() {
  TGameState& gs = GameState;
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardCols; ++col) {
      const size_t index = size_t(BoardIndex(col, row));
      if (index >= gs.Board.size()) continue;
      const char digit = gs.Board[index];
      const int x = col * 32, y = row * 32;
      if (digit >= '1' && digit <= '5') {
        int dx = 0, dy = 0;
        // Arrows tremble while the stage is being played.
        if (digit != '1' && gs.Outcome == ocPlaying) {
          dx = Random(3) - 1;
          dy = Random(3) - 1;
        }
        Image(imgTiles).Draw(Surface(), x + dx, y + dy, digit - '1');
      } else if (digit == '6') {
        Image(imgHazard).Draw(Surface(), x, y, gs.AnimTick / 5);
      } else if (digit == '7') {
        Image(imgTarget).Draw(Surface(), x, y, gs.AnimTick / 5);
      } else if (digit == '8' && InStage(col, row)) {
        const int t = gs.DissolveTick[col][row];
        Image(imgTarget).DrawRotate(Surface(), x + 16, y + 16, 80 - t, 80 - t, t / 20, 0.5, 0.5, t);
        StepDissolve(gs, col, row);
      }
    }
  }
}

void TForm1::DrawPlayOverlay(int LagCount) {
  TGameState& gs = GameState;
  if (gs.Outcome == ocCleared) {
    const int x = gs.HoverNext == 1 ? 288 + 2 * (1 - Random(3)) : 288;
    Image(imgRIGHT).Draw(Surface(), x, 350, gs.HoverNext);
  }
  if (gs.Outcome == ocFailed) Image(imgBurst).Draw(Surface(), gs.BurstX, gs.BurstY, gs.AnimTick / 5);
  if (gs.Stage == 0) Image(imgEDIT).Draw(Surface(), 180, 447, gs.HoverPlayEdit);

  TCanvasBracket canvas(Surface());
  canvas->Brush.Style = bsClear;
  canvas->Font.Color = 0xFFFFFF;
  canvas->Font.Size = 22;
  canvas->TextOut(2, 448, "STAGE: " + (gs.Stage > 0 ? std::to_string(gs.Stage) : gs.EditName));
  canvas->TextOut(384, 448, "Speed: " + std::to_string(gs.Speed));
  if (gs.Outcome == ocFailed) {
    canvas->Font.Color = Random(0xFFFFFF);
    canvas->Font.Size = gs.BannerSize;
    const std::string headline = "ZOBO OVER";
    canvas->TextOut(CentredX(*canvas, headline), 100, headline);
    canvas->Font.Size = 20;
    const std::string hint = "Push [Reset] or [Title] !!";
    canvas->TextOut(CentredX(*canvas, hint), 320, hint);
    canvas->Font.Color = Random(255);
    canvas->TextOut(319 - canvas->TextWidth(hint) / 2, 319, hint);
    GrowBanner(gs, LagCount);
  }
  if (gs.Outcome == ocCleared) {
    canvas->Font.Color = Random(0xFFFFFF);
    canvas->Font.Size = gs.BannerSize;
    const std::string headline = "<CLEAR!!>";
    canvas->TextOut(CentredX(*canvas, headline), 100, headline);
    canvas->Font.Size = 20;
    const std::string praise = "Very good! You are cleard stage " + std::to_string(gs.Stage) + ".";
    canvas->TextOut(CentredX(*canvas, praise), 300, praise);
    GrowBanner(gs, LagCount);
  }
  if (gs.DebugOverlay) DrawDebugOverlay(*canvas, true);
}
