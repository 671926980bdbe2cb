// What the play assists draw: nothing while unused, else the assist line on
// the strip, the hint's mark and its lines over the ring.
#include <string>

#include "game/rules/stage_solutions.h"
#include "play_fixture.h"

namespace {

// The line covers 18 columns by 12 rows without the surrounding ring, so index 0 is board cell (1,
// 1), drawn at pixel (32, 32).
std::string OneTree() {
  std::string stage(216, '0');
  stage[0] = '1';
  return stage;
}

// Tests draw the expected picture in the order Designed, the assist being tested, Finish, so
// buttons and pointer lie on top, and then compare it with the game's frame. An empty result from
// FirstDifference means the two are equal.
class AssistPicture : public PlayFixture {
 protected:
  // The designed frame of a one-tree stage as stage `stage`: board, strip,
  // buttons and pointer.
  std::unique_ptr<TDirectDrawSurface> Designed(int32_t stage, const std::string& label) {
    auto ref = Reference();
    // Reads the board in play, so Play must have started the stage first. Only trees are drawn,
    // which is enough for OneTree.
    for (int row = 0; row < 14; ++row)
      for (int col = 0; col < 20; ++col)
        if (State().Play.Board[size_t(BoardIndex(col, row))] == '1') Sprite(*ref, imgTiles, col * 32, row * 32, 0);
    if (stage == 0) Sprite(*ref, imgEDIT, 180, 447, 0);
    Text(*ref, 22, 0xFFFFFF, 2, 448, label);
    Text(*ref, 22, 0xFFFFFF, 384, 448, "Speed: 2");
    return ref;
  }
  void Finish(TDirectDrawSurface& ref) {
    Sprite(ref, imgResetButton, 511, 447, 0);
    Sprite(ref, imgTitleButton, 575, 447, 0);
    Pointer(ref);
  }
  // Every assist field set, as after a long attempt, the line switched off.
  void AssistStateButLineOff() {
    State().PressHistory.Presses = 7;
    State().StageRecord[State().Stage > 0 ? State().Stage : 1] = 5;
    State().NewRecord = true;
    State().AssistLine = false;
  }
};

TEST_F(AssistPicture, WithTheLineOffThePlayScreenIsTheDesignedOne) {
  struct Case { int32_t stage; const char* label; } cases[] = {{12, "STAGE: 12"}, {0, "STAGE: mine"}};
  for (const auto& c : cases) {
    State().EditName = "mine";
    Play(OneTree(), c.stage);
    // Set after Play, so nothing done at the start of a stage can clear these fields again.
    AssistStateButLineOff();
    Frame();
    auto ref = Designed(c.stage, c.label);
    Finish(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << c.label;
  }
}

TEST_F(AssistPicture, TheLineShowsPressesRecordAndFewest) {
  // Taken from the game's own table. The rows with record 9 expect this number and the row with
  // record 4 expects 4, so the table follows the smaller of the two only while the stored fewest
  // lies between 4 and 9.
  const std::string fewest = std::to_string(StageSolutions[12].Presses);
  struct Case {
    int32_t stage, presses, record;
    bool newRecord;
    std::string label, line;
  } cases[] = {
      {12, 0, 0, false, "STAGE: 12", "手数 0  記録 -  最少 " + fewest},
      {12, 3, 9, false, "STAGE: 12", "手数 3  記録 9  最少 " + fewest},
      {12, 9, 9, true, "STAGE: 12", "手数 9  新記録!  最少 " + fewest},
      // A record below the stored fewest (presses while drops flew): the
      // fewest shown is never above it.
      {12, 6, 4, false, "STAGE: 12", "手数 6  記録 4  最少 4"},
      {12, 3, 3, true, "STAGE: 12", "手数 3  新記録!  最少 3"},
      {0, 4, 0, false, "STAGE: mine", "手数 4"},
  };
  for (const auto& c : cases) {
    State().EditName = "mine";
    Play(OneTree(), c.stage);
    State().AssistLine = true;
    State().PressHistory.Presses = c.presses;
    State().StageRecord[12] = c.record;
    State().NewRecord = c.newRecord;
    Frame();
    auto ref = Designed(c.stage, c.label);
    // On a numbered stage the line starts 18 pixels after the measured end of the label, which
    // begins at x = 2. Stage 0 uses a fixed place to the right of the EDIT sprite's start at 180.
    const int x = c.stage > 0 ? 2 + text_->TextWidth(22, c.label) + 18 : 252;
    Text(*ref, 16, 0x80FFFF, x, 454, c.line);
    Finish(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << c.line;
  }
}

TEST_F(AssistPicture, TheHintMarkBlinksOnItsCellForTwoSeconds) {
  Play(OneTree(), 3);
  State().HintCol = 7;
  State().HintRow = 4;
  // The pattern follows the clock before the frame and changes every 250: 240 / 250 = 0 gives 0,
  // 250 / 250 = 1 gives 1, 740 / 250 = 2 gives 0 again and 1990 / 250 = 7 gives 1.
  struct Step { int clockBefore, pattern; bool shownAfter; } steps[] = {
      {0, 0, true}, {240, 0, true}, {250, 1, true}, {740, 0, true}, {1990, 1, false}};
  for (const auto& s : steps) {
    State().HintCol = 7;
    State().HintRow = 4;
    State().HintClock = s.clockBefore;
    Frame(16);
    auto ref = Designed(3, "STAGE: 3");
    Sprite(*ref, imgCellCursor, 7 * 32, 4 * 32, s.pattern);
    Finish(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << "clock " << s.clockBefore;
    // The frame's 16 is added after the mark is drawn: 1990 + 16 = 2006 passes 2000, so the last
    // picture still has the mark while column and clock are already 0. Column 0 stands for no
    // hint.
    EXPECT_EQ(State().HintCol, s.shownAfter ? 7 : 0);
    EXPECT_EQ(State().HintClock, s.shownAfter ? s.clockBefore + 16 : 0);
  }
}

TEST_F(AssistPicture, TheHintLinesLieOverTheRingUnderTheStage) {
  struct Case {
    const char* what;
    bool deadEnd, gaveUp, searching;
    std::string line;
    int32_t color;
  } cases[] = {
      {"dead end", true, false, false, "もうクリアできないゾボ… Z で手を戻せるゾボ", 0x0000FF},
      {"gave up", false, true, false, "ヒントは探しきれなかったゾボ…（探す量の上限）", 0x0060C0},
      {"searching", false, false, true, "ヒントを考え中ゾボ…", 0x800000},
  };
  backend_->HoldJobs = true;  // the search stays under way
  for (const auto& c : cases) {
    Play(OneTree(), 3);
    State().HintDeadEnd = c.deadEnd;
    State().HintGaveUp = c.gaveUp;
    uint16_t key = VK_H;
    // The search is started by the real key; with jobs held, no answer can arrive before the frame
    // is compared.
    if (c.searching) form_->FormKeyDown(key, TShiftState{});
    Frame();
    auto ref = Designed(3, "STAGE: 3");
    // Centred on x = 320 with its top at y = 420, inside the ring's bottom row, which starts at 13
    // * 32 = 416.
    text_->Draw(*ref, 320 - text_->TextWidth(14, c.line) / 2, 420, 14, PixelOfColor(c.color), true, c.line);
    Finish(*ref);
    EXPECT_EQ(FirstDifference(Picture(), *ref, 0, 0, 640, 480), "") << c.what;
    // Nothing of it reaches the stage's cells.
    auto designed = Designed(3, "STAGE: 3");
    Finish(*designed);
    EXPECT_EQ(FirstDifference(Picture(), *designed, 0, 0, 640, 416), "") << c.what;
  }
}

}  // namespace
