// The replay script's fields: scenes, outcomes and sounds by the game's own
// names or by number, shown by name, and text that is neither refused.
#include <gtest/gtest.h>

#include <string>

#include "tools/replay/fields.h"

namespace {

TEST(ReplayFields, EveryNamedValueSetsAndShowsAsItsEnumerator) {
  const struct {
    const char* field;
    const char* name;
    int32_t value;  // what GameState holds afterwards
  } cases[] = {
      {"Scene", "scLogoStart", scLogoStart},
      {"Scene", "scLogo", scLogo},
      {"Scene", "scTitle", scTitle},
      {"Scene", "scStageStart", scStageStart},
      {"Scene", "scStageIntro", scStageIntro},
      {"Scene", "scPlay", scPlay},
      {"Scene", "scEditorReset", scEditorReset},
      {"Scene", "scEditor", scEditor},
      {"Scene", "scEndingBanner", scEndingBanner},
      {"Scene", "scEndingMessages", scEndingMessages},
      {"Outcome", "ocPlaying", ocPlaying},
      {"Outcome", "ocFailed", ocFailed},
      {"Outcome", "ocCleared", ocCleared},
      // A request holds the sound's index + 1; 0 is none.
      {"PendingSound", "none", 0},
      {"PendingSound", "SndStageStart", SndStageStart + 1},
      {"PendingSound", "SndHover", SndHover + 1},
      {"PendingSound", "SndJingle", SndJingle + 1},
      {"PendingSound", "SndClear", SndClear + 1},
      {"PendingSound", "SndPop", SndPop + 1},
      {"PendingSound", "SndHit", SndHit + 1},
      {"PendingSound", "SndFail", SndFail + 1},
      {"PendingSound", "SndClick", SndClick + 1},
      {"PendingSound", "SndTitle", SndTitle + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.name);
    const std::string field = c.field;
    auto held = [&](const TGameState& gs) {
      return field == "Scene" ? int32_t(gs.Scene) : field == "Outcome" ? gs.Play.Outcome : gs.Play.PendingSound;
    };
    // By name.
    TGameState gs;
    gs.Scene = 99, gs.Play.Outcome = 99, gs.Play.PendingSound = 99;
    ASSERT_EQ(SetField(gs, field, c.name), "");
    EXPECT_EQ(held(gs), c.value);
    EXPECT_EQ(GetField(gs, field), c.name);
    // By number: the same value, shown by its name.
    TGameState byNumber;
    ASSERT_EQ(SetField(byNumber, field, std::to_string(c.value)), "");
    EXPECT_EQ(held(byNumber), c.value);
    EXPECT_EQ(GetField(byNumber, field), c.name);
    // What an expect compares: the number and the name read alike.
    EXPECT_EQ(ShownForm(field, std::to_string(c.value)), c.name);
    EXPECT_EQ(ShownForm(field, c.name), c.name);
  }
}

TEST(ReplayFields, TheSoundStartedIsShownByItsIndexName) {
  const struct {
    int32_t index;
    const char* shown;
  } cases[] = {{-1, "none"}, {SndStageStart, "SndStageStart"}, {SndHit, "SndHit"}, {SndTitle, "SndTitle"}, {9, "9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ShowValue(TValueKind::SoundIndex, c.index), c.shown);
    EXPECT_EQ(ReadValue(TValueKind::SoundIndex, c.shown), c.index);
    EXPECT_EQ(ShownForm("Sound", std::to_string(c.index)), c.shown);
  }
  // An index is not a request: SndHit as a request is one more.
  EXPECT_EQ(ReadValue(TValueKind::SoundRequest, "SndHit"), SndHit + 1);
}

TEST(ReplayFields, ValuesWithoutANameStayNumbersAndWrongNamesAreRefused) {
  const struct {
    const char* field;
    const char* text;
    bool accepted;
    const char* shown;  // afterwards, when accepted
  } cases[] = {
      {"Scene", "12", true, "12"},            // no such scene, but a number
      {"PendingSound", "42", true, "42"},
      {"Outcome", "-1", true, "-1"},
      {"Clock", "5", true, "5"},              // a plain number is not a scene
      {"Scene", "scNowhere", false, ""},
      {"Scene", "256", false, ""},            // Scene is a byte
      {"Outcome", "SndHit", false, ""},       // a name of another kind
      {"PendingSound", "scPlay", false, ""},
      {"Clock", "scPlay", false, ""},         // plain numbers take no names
      {"Stage", "none", false, ""},
      {"Scene", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
    TGameState gs;
    gs.Scene = scTitle;
    const auto before = GetField(gs, c.field);
    const std::string error = SetField(gs, c.field, c.text);
    if (c.accepted) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(GetField(gs, c.field), c.shown);
    } else {
      EXPECT_NE(error, "");
      EXPECT_EQ(GetField(gs, c.field), before) << "a refused value changes nothing";
    }
  }
  // Text an expect cannot read is compared as it is, so it fails as a mismatch.
  EXPECT_EQ(ShownForm("Scene", "scNowhere"), "scNowhere");
  EXPECT_EQ(ShownForm("Clock", "007"), "007");
  EXPECT_EQ(ShownForm("EditName", "scPlay"), "scPlay");
}

TEST(ReplayFields, TheAssistFieldsSetAndShow) {
  const std::string records = "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                              "0,0,0,0,0,17";
  const struct {
    const char* field;
    std::string text;
    bool accepted;
  } cases[] = {
      {"Presses", "12", true},       {"HintCol", "18", true},          {"HintRow", "12", true},
      {"HintClock", "1984", true},   {"HintSearching", "true", true},  {"HintDeadEnd", "true", true},
      {"HintGaveUp", "true", true},  {"AssistLine", "true", true},     {"NewRecord", "true", true},
      {"StageRecord", records, true}, {"UndoSteps", "0", true},
      {"HintDeadEnd", "1", false},   {"StageRecord", "3,4", false},    {"UndoSteps", "2", false},
      {"StageRecord", [] { std::string t = "1"; for (int i = 2; i < 50; ++i) t += ",0"; return t + ",x"; }(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.text);
    TGameState gs;
    gs.PressHistory.Steps.resize(3);
    const auto before = GetField(gs, c.field);
    const std::string error = SetField(gs, c.field, c.text);
    if (c.accepted) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(GetField(gs, c.field), c.text);
    } else {
      EXPECT_NE(error, "");
      EXPECT_EQ(GetField(gs, c.field), before);
    }
  }
  TGameState gs;
  ASSERT_EQ(SetField(gs, "StageRecord", records), "");
  EXPECT_EQ(gs.StageRecord[1], 3);
  EXPECT_EQ(gs.StageRecord[50], 17);
}

}  // namespace
