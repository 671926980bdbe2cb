// Every button of the game, lit by its scene's own hover block: only
// strictly inside its area, and its area lies over the image drawn for it.
#include <gtest/gtest.h>

#include "assets/catalogue.h"
#include "game/hover.h"
#include "play_fixture.h"

namespace {

struct TButtonCase {
  const char* Name;
  TButton Button;
  uint8_t Scene;
  int32_t TGameState::*Flag;
};

const TButtonCase AllButtons[] = {
    {"play Reset", PlayResetButton, scPlay, &TGameState::HoverReset},
    {"play Title", PlayTitleButton, scPlay, &TGameState::HoverTitle},
    {"play next", PlayNextButton, scPlay, &TGameState::HoverNext},
    {"play EDIT", PlayEditButton, scPlay, &TGameState::HoverPlayEdit},
    {"editor Reset", PlayResetButton, scEditor, &TGameState::HoverReset},
    {"editor Title", PlayTitleButton, scEditor, &TGameState::HoverTitle},
    {"editor START", EditorTestButton, scEditor, &TGameState::HoverTest},
    {"editor LOAD", EditorLoadButton, scEditor, &TGameState::HoverLoad},
    {"editor SAVE", EditorSaveButton, scEditor, &TGameState::HoverSave},
    {"title LEFT", TitleLeftButton, scTitle, &TGameState::HoverLeft},
    {"title RIGHT", TitleRightButton, scTitle, &TGameState::HoverRight},
    {"title START", TitleStartButton, scTitle, &TGameState::HoverStart},
    {"title EDIT", TitleEditButton, scTitle, &TGameState::HoverEdit},
    {"ending return", EndingReturnButton, scEndingMessages, &TGameState::HoverNext},
};

int Inner(int bound, int screenEdge, int step) { return bound == Unbounded ? screenEdge - 1 : bound + step; }

class Buttons : public PlayFixture {
 protected:
  // The scene of a button, with what lights its button at all: a cleared
  // test play shows both the next arrow and EDIT.
  void Enter(uint8_t scene) {
    Play(std::string(StageLength, TileEmpty), EditedStage);
    State().Play.Outcome = ocCleared;
    State().Scene = scene;
  }
  void Move(int x, int y) { form_->DXDraw1MouseMove(TShiftState{}, x, y); }
};

TEST_F(Buttons, LightOnlyStrictlyInsideTheirArea) {
  for (const TButtonCase& c : AllButtons) {
    SCOPED_TRACE(c.Name);
    Enter(c.Scene);
    const THoverRect& a = c.Button.Area;
    const int right = Inner(a.Right, ScreenWidth, -1), bottom = Inner(a.Bottom, ScreenHeight, -1);
    const struct {
      int X, Y;
      bool Lit;
    } points[] = {
        {a.Left + 1, a.Top + 1, true}, {right, bottom, true},     {a.Left + 1, bottom, true},
        {a.Left, a.Top + 1, false},    {a.Left + 1, a.Top, false}, {right + 1, bottom, a.Right == Unbounded},
        {right, bottom + 1, a.Bottom == Unbounded},
    };
    for (const auto& p : points) {
      if (p.X >= ScreenWidth || p.Y >= ScreenHeight) continue;  // past the picture: no pointer there
      Move(p.X, p.Y);
      EXPECT_EQ(State().*c.Flag, p.Lit ? 1 : 0) << "at " << p.X << "," << p.Y;
    }
  }
}

// What lights a button is what the player sees: its area lies within the
// image drawn at its corner, but that an open side runs on to the screen's
// edge, one pixel past the image.
TEST_F(Buttons, TheirAreaLiesOverTheirImage) {
  for (const TButtonCase& c : AllButtons) {
    SCOPED_TRACE(c.Name);
    const TSheetEntry& sheet = SheetCatalogue[c.Button.Image];
    const THoverRect& a = c.Button.Area;
    EXPECT_GE(a.Left + 1, c.Button.X());
    EXPECT_GE(a.Top + 1, c.Button.Y());
    const int imageRight = c.Button.X() + sheet.PatternWidth, imageBottom = c.Button.Y() + sheet.PatternHeight;
    if (a.Right == Unbounded) EXPECT_GE(imageRight, ScreenWidth - 1);
    else EXPECT_LE(a.Right, imageRight);
    if (a.Bottom == Unbounded) EXPECT_GE(imageBottom, ScreenHeight - 1);
    else EXPECT_LE(a.Bottom, imageBottom);
  }
}

}  // namespace
