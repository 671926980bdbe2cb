// What the editor's frames draw, compared with reference pictures built
// from the layout: cells, ring, cursor, buttons and the text bracket.
#include <string>

#include "editor_fixture.h"

namespace {

// Builds each expected frame sprite by sprite. The tests call these helpers in drawing order,
// because where pictures overlap the later one covers the earlier and the comparison is made on
// every pixel.
class EditorPicture : public EditorFixture {
 protected:
  // Cells as the editor shows them: 8, 9 and 0 draw nothing.
  void Cells(TDirectDrawSurface& ref, const std::string& stage) {
    // Columns and rows count from 1 because the ring takes the first 32 pixels on each side. Cell
    // (18, 12) is character 11 * 18 + 17 = 215, the last of the stage.
    for (int r = 1; r <= 12; ++r)
      for (int c = 1; c <= 18; ++c) {
        const char d = stage[size_t((r - 1) * 18 + c - 1)];
        if (d >= '1' && d <= '5') Sprite(ref, imgTiles, 32 * c, 32 * r, d - '1');
        if (d == '6') Sprite(ref, imgHazard, 32 * c, 32 * r, 0);
        if (d == '7') Sprite(ref, imgTarget, 32 * c, 32 * r, 0);
      }
  }
  void Ring(TDirectDrawSurface& ref) {
    // The top and bottom rows include the corners, 20 tiles each, so the side columns run only
    // from 32 to 384.
    for (int x = 0; x <= 608; x += 32) {
      Sprite(ref, imgTiles, x, 0, 0);
      Sprite(ref, imgTiles, x, 416, 0);
    }
    for (int y = 32; y <= 384; y += 32) {
      Sprite(ref, imgTiles, 0, y, 0);
      Sprite(ref, imgTiles, 608, y, 0);
    }
  }
  // The pattern numbers come from the hover flags at the time of the call, so the reference must
  // be drawn after the frame it is compared with.
  void EditorButtons(TDirectDrawSurface& ref) {
    Sprite(ref, imgSTART, 180, 447, State().HoverTest);
    Sprite(ref, imgLOAD, 320, 447, State().HoverLoad);
    Sprite(ref, imgSAVE, 384, 447, State().HoverSave);
  }
  void Pointer(TDirectDrawSurface& ref) { Sprite(ref, imgPointer, State().MouseX, State().MouseY, 0); }
};

TEST_F(EditorPicture, ResetFrameShowsTheEmptyGridWithoutTheSharedButtons) {
  State().Scene = scEditorReset;
  State().MouseX = 100;  // cell (3, 6)
  State().MouseY = 200;
  State().HoverLoad = 1;  // hover flags are left as they are
  State().HoverReset = 1;
  // A copy of the generator taken before the frame gives the same numbers as the game's own, which
  // makes the random cursor pattern predictable.
  TRandom twin = form_->Game.Rng;
  Frame();
  ASSERT_EQ(State().Scene, scEditor);
  EXPECT_EQ(State().CursorCol, 3);
  EXPECT_EQ(State().CursorRow, 6);
  EXPECT_EQ(State().HoverLoad, 1);

  auto ref = Reference();
  Ring(*ref);
  Sprite(*ref, imgCellCursor, 96, 192, twin.Next(2));
  EditorButtons(*ref);
  SolidText(*ref, 18, 255, 10, 452, "EditMode");
  Pointer(*ref);
  EXPECT_EQ(FirstDifference(Picture(), *ref), "") << "first editor frame";

  // From the next frame on, Reset and Title stand before the editor's own sprites.
  const int cursorPattern = twin.Next(2);
  Frame();
  ref = Reference();
  Sprite(*ref, imgResetButton, 511, 447, 1);
  Sprite(*ref, imgTitleButton, 575, 447, 0);
  Ring(*ref);
  Sprite(*ref, imgCellCursor, 96, 192, cursorPattern);
  EditorButtons(*ref);
  SolidText(*ref, 18, 255, 10, 452, "EditMode");
  Pointer(*ref);
  EXPECT_EQ(FirstDifference(Picture(), *ref), "") << "second editor frame";
}

TEST_F(EditorPicture, EveryDigitLitButtonsDragTextAndOverlay) {
  std::string stage(216, '0');
  for (int d = 0; d <= 9; ++d) stage[size_t(d)] = char('0' + d);  // row 1, columns 1..10
  // Index 215 is cell (18, 12); index 200 = 11 * 18 + 2 is cell (3, 12), where the 9 must stay
  // invisible.
  stage[215] = '7';
  stage[200] = '9';
  State().Scene = scEditor;
  State().EditStage = stage;
  State().PaintDrag = true;
  State().DebugOverlay = true;
  State().Play.TargetsLeft = -3;
  State().HoverTest = 1;
  State().HoverSave = 1;
  State().HoverTitle = 1;
  State().MouseX = 620;  // column 19: on the ring, so no cursor is drawn
  State().MouseY = 40;
  TRandom twin = form_->Game.Rng;
  Frame();
  EXPECT_EQ(State().CursorCol, 19);
  EXPECT_EQ(State().CursorRow, 1);
  // Both generators must still stand at the same place; a number used up by the frame would shift
  // one against the other.
  EXPECT_EQ(form_->Game.Rng.Next(1000), twin.Next(1000)) << "no cursor, so no random number is drawn";

  auto ref = Reference();
  Sprite(*ref, imgResetButton, 511, 447, 0);
  Sprite(*ref, imgTitleButton, 575, 447, 1);
  Cells(*ref, stage);
  Ring(*ref);
  EditorButtons(*ref);
  SolidText(*ref, 18, 255, 10, 452, "EditMode");
  SolidText(*ref, 18, 0xFF0000, 576, 0, "DRUG");
  SolidText(*ref, 10, 255, 0, 0,
            std::to_string(form_->DXTimer1.FrameRate()) + " " + std::to_string(form_->DXTimer1.LagCount()) + " -3");
  Pointer(*ref);
  EXPECT_EQ(FirstDifference(Picture(), *ref), "");
}

TEST_F(EditorPicture, CursorFollowsTheLatestFrameAndStaysOnTheGridEdges) {
  // This first frame uses up the reset scene, so the cases below see ordinary editor frames with
  // the shared buttons.
  State().Scene = scEditorReset;
  Frame();
  struct Case {
    int x, y, col, row;
    bool drawn;
  } cases[] = {
      {32, 32, 1, 1, true},     {607, 415, 18, 12, true}, {31, 100, 0, 3, false},
      {608, 100, 19, 3, false}, {100, 416, 3, 13, false}, {639, 479, 19, 14, false},
  };
  // Cells come from whole division by 32: 607 gives column 18 and 608 gives 19, 415 gives row 12
  // and 416 gives 13. The cursor is drawn only in columns 1 to 18 and rows 1 to 12.
  for (const Case& c : cases) {
    State().MouseX = c.x;
    State().MouseY = c.y;
    // Copied anew for each case, since frames without a cursor draw no number.
    TRandom twin = form_->Game.Rng;
    Frame();
    EXPECT_EQ(State().CursorCol, c.col) << c.x << "," << c.y;
    EXPECT_EQ(State().CursorRow, c.row) << c.x << "," << c.y;
    auto ref = Reference();
    Sprite(*ref, imgResetButton, 511, 447, 0);
    Sprite(*ref, imgTitleButton, 575, 447, 0);
    Ring(*ref);
    if (c.drawn) Sprite(*ref, imgCellCursor, 32 * c.col, 32 * c.row, twin.Next(2));
    EditorButtons(*ref);
    SolidText(*ref, 18, 255, 10, 452, "EditMode");
    Pointer(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref), "") << c.x << "," << c.y;
  }
}

}  // namespace
