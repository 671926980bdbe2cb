// The title screen drawn by the real frame handler.
#include "screen_fixture.h"
#include "screens/screen_rules.h"

namespace {

// Draws title frames through the real form and compares them with reference pictures, or searches
// them for pixels of one colour. SetUp presses through the logo to reach the title; each test then
// sets the game state it needs, runs Frame and examines Picture. State must be set before Frame,
// since the picture shows what held when it was drawn.
class TitleTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    Frame();
    form_->Game.LogoPress(mbLeft);
    Frame();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to examine
    // another scene.
    ASSERT_EQ(State().Scene, scTitle);
  }
};

TEST_F(TitleTest, LitButtonsShakeAndUnlitOnesStand) {
  struct TCase {
    int32_t Clock;
    int32_t HoverStart, HoverEdit;
    int StartX, EditX;
  };
  // The lit positions are those of the set Clock itself: 301 leaves 1 by 3, hence 289 - 2 = 287.
  // Rows with one button lit show that the two shake independently.
  const TCase cases[] = {
      {300, 1, 0, 289, 289}, {301, 1, 0, 287, 289}, {302, 1, 1, 285, 285},
      {301, 0, 1, 289, 287}, {302, 0, 0, 289, 289},
  };
  for (const TCase& c : cases) {
    State().Clock = c.Clock;
    State().HoverStart = c.HoverStart;
    State().HoverEdit = c.HoverEdit;
    Frame();
    auto expected = Reference();
    form_->Game.Image(imgSTART).Draw(*expected, c.StartX, 280, c.HoverStart);
    form_->Game.Image(imgEDIT).Draw(*expected, c.EditX, 340, c.HoverEdit);
    EXPECT_TRUE(SameArea(Picture(), *expected, 270, 276, 370, 312)) << "START, Clock " << c.Clock;
    EXPECT_TRUE(SameArea(Picture(), *expected, 270, 336, 370, 372)) << "EDIT, Clock " << c.Clock;
  }
}

TEST_F(TitleTest, ArrowsShowTheirHoverPatterns) {
  State().HoverLeft = 1;
  State().HoverRight = 0;
  Frame();
  auto expected = Reference();
  form_->Game.Image(imgLEFT).Draw(*expected, 224, 240, 1);
  form_->Game.Image(imgRIGHT).Draw(*expected, 352, 240, 0);
  EXPECT_TRUE(SameArea(Picture(), *expected, 224, 240, 288, 261));
  EXPECT_TRUE(SameArea(Picture(), *expected, 352, 240, 416, 261));
}

TEST_F(TitleTest, StageNumberIsCentredInWhite) {
  for (int32_t stage : {7, 37}) {
    State().Stage = stage;
    Frame();
    // The search area lies between the arrows, which are compared up to column 288 and from 352,
    // so their pixels cannot widen the box. Its own middle is 320.
    const TBox box = FindPixels(Picture(), 289, 226, 351, 279, [](uint32_t p) { return p == 0xFFFFFFu; });
    ASSERT_FALSE(box.Empty()) << "Stage " << stage;
    EXPECT_NEAR(box.CentreX(), 320, 3) << "Stage " << stage;
    EXPECT_GE(box.Top, 230);
  }
}

TEST_F(TitleTest, ExitHintInYellowAndCreditLineInRed) {
  Frame();
  // The search takes in the whole lower screen, so yellow further left or higher up fails the
  // bounds below. Only exact matches count, so the box may be smaller than the text.
  const TBox yellow = FindPixels(Picture(), 0, 290, ScreenWidth, ScreenHeight,
                                 [](uint32_t p) { return p == PixelOfColor(ColorYellow); });
  ASSERT_FALSE(yellow.Empty());
  EXPECT_GE(yellow.Left, 240);
  EXPECT_GE(yellow.Top, 400);
  EXPECT_LE(yellow.Right, 240 + text_->TextWidth(24, "[Esc] : EXIT"));
  const TBox red = FindPixels(Picture(), 0, 290, ScreenWidth, ScreenHeight,
                              [](uint32_t p) { return p == PixelOfColor(ColorRed); });
  ASSERT_FALSE(red.Empty());
  EXPECT_GE(red.Left, 5);
  EXPECT_GE(red.Top, 442);
  // The credit line fits on the screen.
  EXPECT_LE(5 + text_->TextWidth(26, MakerCreditLine), ScreenWidth);
}

TEST_F(TitleTest, LogoRipplesOnlyWhileTheAmplitudeIsAboveZero) {
  // Clock 1500: amplitude 0, a plain scaled draw.
  State().Clock = 1500;
  Frame();
  auto plain = Reference();
  // Wavelength 625 is 1000 - 1500 / 4, and phase 375 is 1500 / 4.
  form_->Game.Image(imgLogo).DrawWaveX(*plain, 100, 10, 440, 180, 0, 0, 625, 375);
  EXPECT_TRUE(SameArea(Picture(), *plain, 0, 0, ScreenWidth, 195));
  // Clock 500: amplitude 500, wavelength 875, phase 125.
  State().Clock = 500;
  Frame();
  auto rippled = Reference();
  form_->Game.Image(imgLogo).DrawWaveX(*rippled, 100, 10, 440, 180, 0, 500, 875, 125);
  EXPECT_TRUE(SameArea(Picture(), *rippled, 0, 0, ScreenWidth, 195));
  // Shows that the ripple visibly changes the picture; otherwise both matches above could pass
  // with identical drawings.
  EXPECT_FALSE(SameArea(Picture(), *plain, 0, 0, ScreenWidth, 195));
}

}  // namespace
