// The ending: the built-in stages flicker behind a growing banner, then the
// congratulation lines appear with music until the return arrow is clicked.
#include "game/game.h"
#include "platform/canvas.h"
#include "screens/screen_rules.h"
#include "platform/translation.h"

// The clock picks the stage and sets the banner's size; the grid is drawn first so that the text
// lies over it.
void TGame::EndingBannerFrame(int LagCount) {
  TGameState& gs = GameState;
  DrawStageGrid(gs.StageTable[size_t(EndingBannerStage(gs.Clock, StageCount))]);
  gs.Clock += LagCount;
  if (gs.Clock > EndingBannerLength) {
    gs.Scene = scEndingMessages;
    // The messages count from 0 and read HoverNext for their arrow, so both are cleared on the way
    // in.
    gs.Clock = 0;
    gs.HoverNext = 0;
    MediaPlayer1.Previous();
    MediaPlayer1.Play();
  }
  if (gs.Clock < EndingBannerTextEnd) {
    const char* const BannerText = _("修行完了");
    TCanvasBracket canvas(Surface());
    canvas->Brush.Style = bsClear;
    canvas->Font.Color = Random(16777215);
    // Size 12 at clock 120: the text grows, so it is measured anew each frame to stay centred on
    // (320, 200).
    canvas->Font.Size = gs.Clock / 10;
    const int width = canvas->TextWidth(BannerText);
    const int height = canvas->TextHeight(BannerText);
    canvas->TextOut(320 - width / 2, 200 - height / 2, BannerText);
  }
}

void TGame::EndingMessagesFrame(int LagCount) {
  TGameState& gs = GameState;
  if (gs.Play.Outcome == ocCleared) {
    const int32_t r = Random(3);
    // While HoverNext is 1, an r of 0, 1 or 2 shifts the arrow by 2, 0 or -2 pixels; at 0 it stays
    // still.
    Image(EndingReturnButton.Image)
        .Draw(Surface(), EndingReturnButton.X() + 2 * (1 - r) * gs.HoverNext, EndingReturnButton.Y(), gs.HoverNext);
  }
  {
    TCanvasBracket canvas(Surface());
    canvas->Brush.Style = bsClear;
    canvas->Font.Size = 20;
    canvas->Font.Color = EndingColorA(Random(255));
    bool colorBChosen = false;
    for (const TEndingLine& line : EndingLines) {
      if (!EndingLineShown(line, gs.Clock)) continue;
      // Chosen once a frame and not set back: lines after the first ColorB one keep its colour
      // whatever their own flag, so the order of EndingLines matters.
      if (line.ColorB && !colorBChosen) {
        canvas->Font.Color = EndingColorB(Random(255));
        colorBChosen = true;
      }
      canvas->TextOut(320 - canvas->TextWidth(_(line.Text)) / 2, line.Y, _(line.Text));
    }
    canvas->Font.Color = ColorRed;
    canvas->Font.Size = 26;
    canvas->TextOut(5, 442, MakerCreditLine);
  }
  gs.Clock += LagCount;
  // Held at the rest value, so the clock cannot grow without end while the scene waits.
  if (gs.Clock > EndingMessagesRest) gs.Clock = EndingMessagesRest;
}

void TGame::EndingHover(int X, int Y) {
  TGameState& gs = GameState;
  SetHover(gs, gs.HoverNext, EndingReturnButton.Area.Contains(X, Y));
}

// Goes by the hover state EndingHover last set, not by where the press fell; any button counts.
void TGame::EndingPress(TMouseButton) {
  if (GameState.HoverNext == 1) EndingReturn();
}

// Enter, on a key the design leaves unused, as the return arrow.
void TGame::EndingKey(uint16_t Key, TShiftState Shift) {
  // Alt+Enter is left out because it switches the full screen.
  if (Key == VK_RETURN && !Shift.Alt) EndingReturn();
}

void TGame::EndingReturn() {
  QueueSound(GameState, SndClick);
  GameState.Scene = scLogoStart;
  MediaPlayer1.Stop();
}
