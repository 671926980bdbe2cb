// The monkey's checks find each kind of fault planted in a real game in the
// middle of stage 1, and leave alone what the game may do: a failed push's
// arrow in the ring, a failed stage's count above its cells, saves where a
// dialog was pointed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/progress.h"
#include "game/records.h"
#include "game/rules/board.h"
#include "tests/support/file_bytes.h"
#include "tests/support/headless_game.h"
#include "tools/monkey/monkey.h"

namespace fs = std::filesystem;

namespace {

// Runs tables of small edits against a headless game and asks the monkey about each one. The first
// test brings the game into play, confirms that Check finds nothing, applies one row's plant and
// calls Check again, so a later finding comes from that row. The second feeds StageReached values
// through Check, replaces pass.dat and lets ProgramEnded judge the file. Both give the monkey its
// Backend, Application and Form before the first Check, and each table row runs in its own fixture
// object, so damage done to one form is not carried into the next.
struct TPlant {
  const char* name;
  bool found;  // the checks should report it
  std::function<void(TForm1& form, const fs::path& sandbox, const fs::path& program)> plant;
};

class MonkeyChecks : public HeadlessGameFixture, public testing::WithParamInterface<TPlant> {};

TEST_P(MonkeyChecks, FindWhatIsBrokenAndOnlyThat) {
  const fs::path sandbox = dir_;
  const fs::path program = sandbox / "program";
  // Made before anything else because several rows write straight into program/user and do not
  // create the folder themselves.
  fs::create_directories(program / "user");
  WriteSmallMidi();
  form_ = StartUp(*app_, program.string(), 1);
  TMonkey monkey(1, sandbox, program, *text_);
  monkey.Backend = backend_.get();
  monkey.Application = app_.get();
  monkey.Form = form_.get();

  // Stage 1 in play, a drop flying, a target dissolving.
  State().Stage = 1;
  // Setting the scene by hand skips the menus; the 60 frames let the start scene run out. The
  // assertion stops the test if play was not reached, since the plants below assume a stage in
  // play.
  State().Scene = scStageStart;
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_EQ(State().Scene, scPlay);
  State().Play.DropDir[1] = 2;
  State().Play.DropX[1] = 64;
  State().Play.DropY[1] = 64;
  const size_t target = State().Play.Board.find('7');
  ASSERT_NE(target, std::string::npos);
  // TargetsLeft is deliberately not touched: a dissolving '8' still counts as a target. If it did
  // not, the Check below would report the count, as it does for the TargetsLeftOneMore row.
  State().Play.Board[target] = '8';
  monkey.Check();
  // The streamed message is evaluated only when the assertion fails, and then the list is not
  // empty, so front() has something to return.
  ASSERT_TRUE(monkey.Findings().empty()) << monkey.Findings().front();

  GetParam().plant(*form_, sandbox, program);
  monkey.Check();
  // This expectation can also fail because nothing was found, so the message has to test for an
  // empty list before it calls front().
  EXPECT_EQ(!monkey.Findings().empty(), GetParam().found)
      << (monkey.Findings().empty() ? std::string("no finding") : monkey.Findings().front());
}

// The rows that expect no finding mark where a rule stops. A stage file of 216 characters passes,
// for example, while 100 characters, or 216 and a line end, are reported.
const TPlant PlantedFaults[] = {
    {"SceneOutsideTheTen", true, [](TForm1& f, auto, auto) { f.Game.GameState.Scene = 10; }},
    {"BoardOneShort", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.Board.pop_back(); }},
    {"BoardNotADigit", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.Board[BoardIndex(3, 3)] = 'x'; }},
    {"RingOpenedWhilePlaying", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.Board[BoardIndex(0, 5)] = '0'; }},
    {"RingArrowWhilePlaying", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.Board[BoardIndex(0, 5)] = '3'; }},
    {"RingArrowAfterAFailedPush", false,
     [](TForm1& f, auto, auto) {
       // The same edit as in the row before. Only Outcome differs, so the pair shows that ocFailed
       // is what makes the arrow acceptable.
       f.Game.GameState.Play.Board[BoardIndex(0, 5)] = '3';
       f.Game.GameState.Play.Outcome = ocFailed;
     }},
    {"DropOffTheBoard", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.DropX[1] = 20 * 32; }},
    {"DropAboveTheBoard", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.DropY[1] = -1; }},
    {"DropHeadingNowhere", true, [](TForm1& f, auto, auto) { f.Game.GameState.Play.DropDir[1] = 5; }},
    {"TargetsLeftOneMore", true, [](TForm1& f, auto, auto) { ++f.Game.GameState.Play.TargetsLeft; }},
    {"TargetsLeftOneLess", true, [](TForm1& f, auto, auto) { --f.Game.GameState.Play.TargetsLeft; }},
    {"TargetDestroyedByAFailedPush", false,
     [](TForm1& f, auto, auto) {
       // The test has already turned the first '7' into '8', so this find lands on another one,
       // and stage 1 must hold at least two. TargetsLeft keeps its value and ends one above the
       // cells.
       f.Game.GameState.Play.Board[f.Game.GameState.Play.Board.find('7')] = '4';
       f.Game.GameState.Play.Outcome = ocFailed;
     }},
    {"FailedStageCountingLess", true,
     [](TForm1& f, auto, auto) {
       f.Game.GameState.Play.Outcome = ocFailed;
       // A failed stage excuses a count that is too high, but not one that is too low.
       --f.Game.GameState.Play.TargetsLeft;
     }},
    {"StageReachedZero", true, [](TForm1& f, auto, auto) { f.Game.GameState.StageReached = 0; }},
    {"StageReachedPastTheEnding", true, [](TForm1& f, auto, auto) { f.Game.GameState.StageReached = 52; }},
    {"ProgressWhole", false, [](TForm1&, auto, auto p) { WriteAll(p / "pass.dat", FormatProgress(7)); }},
    {"ProgressHalfWritten", true,
     [](TForm1&, auto, auto p) { WriteAll(p / "pass.dat", FormatProgress(7).substr(0, 5)); }},
    {"ProgressBadCheck", true, [](TForm1&, auto, auto p) { WriteAll(p / "pass.dat", "896024\r\n12\r\n"); }},
    {"RecordsWhole", false, [](TForm1&, auto, auto p) { WriteAll(p / "record.dat", FormatRecords(TRecords{})); }},
    {"RecordsHalfWritten", true,
     [](TForm1&, auto, auto p) { WriteAll(p / "record.dat", FormatRecords(TRecords{}).substr(0, 20)); }},
    {"StageFileWhole", false, [](TForm1&, auto, auto p) { WriteAll(p / "user/a.zbo", std::string(216, '3')); }},
    {"StageFileShort", true, [](TForm1&, auto, auto p) { WriteAll(p / "user/a.zbo", std::string(100, '3')); }},
    {"StageFileWithALineEnd", true,
     [](TForm1&, auto, auto p) { WriteAll(p / "user/a.zbo", std::string(216, '3') + "\r\n"); }},
    {"TemporaryFileLeft", true, [](TForm1&, auto, auto p) { WriteAll(p / "user/a.zbo.tmp", "0"); }},
    {"FileBesideTheProgramFolder", true, [](TForm1&, auto s, auto) { WriteAll(s / "stray.zbo", std::string(216, '0')); }},
    {"SaveWhereTheDialogWasPointed", false,
     [](TForm1& f, auto s, auto) {
       // The checks take the permitted path from the dialog, so its name is set as well as the
       // file written. A file with the same content and no such name is reported in the
       // FileBesideTheProgramFolder row.
       f.SaveDialog1.FileName = (s / "mine.zbo").string();
       WriteAll(s / "mine.zbo", std::string(216, '0'));
     }},
    {"SaveElsewhereThanTheDialogSaid", true,
     [](TForm1& f, auto s, auto) {
       f.SaveDialog1.FileName = (s / "mine.zbo").string();
       // Folder and content match the row above; only the file name differs from the dialog's, so
       // the whole path has to agree.
       WriteAll(s / "other.zbo", std::string(216, '0'));
     }},
    {"MusicRemoved", true, [](TForm1&, auto s, auto) { fs::remove(s / "muruka2.mid"); }},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the name field of every row.
INSTANTIATE_TEST_SUITE_P(Plants, MonkeyChecks, testing::ValuesIn(PlantedFaults),
                         [](const testing::TestParamInfo<TPlant>& info) { return std::string(info.param.name); });

// What pass.dat may hold once the program ended: progress only grows, so
// never less than the last StageReached, and never more than the file held
// at the start or any StageReached seen since.
struct TProgressEnd {
  const char* name;
  int32_t atStart;                 // pass.dat before the program started
  std::vector<int32_t> reached;    // StageReached as the checks saw it, in turn
  int32_t atEnd;                   // pass.dat after the program ended
  bool found;
};

class MonkeyProgressAtEnd : public HeadlessGameFixture, public testing::WithParamInterface<TProgressEnd> {};

TEST_P(MonkeyProgressAtEnd, HoldsWhatTheGameCouldHaveWritten) {
  const TProgressEnd& c = GetParam();
  const fs::path sandbox = dir_;
  const fs::path program = sandbox / "program";
  fs::create_directories(program / "user");
  WriteSmallMidi();
  // Written before StartUp, so that atStart is what the file holds when the game and the monkey
  // begin.
  WriteAll(program / "pass.dat", FormatProgress(c.atStart));
  form_ = StartUp(*app_, program.string(), 1);
  TMonkey monkey(1, sandbox, program, *text_);
  monkey.Backend = backend_.get();
  monkey.Application = app_.get();
  monkey.Form = form_.get();
  for (int32_t stage : c.reached) {
    // Set directly, with no frame run in between. Check has to see each value in turn, because
    // both the highest and the last of them bound what the file may hold at the end.
    State().StageReached = stage;
    monkey.Check();
  }
  // A StageReached that falls, as from 30 to 8, is no finding while the program runs; only the
  // final file is judged against it.
  ASSERT_TRUE(monkey.Findings().empty()) << monkey.Findings().front();
  WriteAll(program / "pass.dat", FormatProgress(c.atEnd));
  monkey.ProgramEnded();
  EXPECT_EQ(!monkey.Findings().empty(), c.found)
      << (monkey.Findings().empty() ? std::string("no finding") : monkey.Findings().front());
}

// With 30 and then 8 reached from a file holding 1, the end value may lie from 8 to 30: 30 passes
// and 50 is reported. With 12 reached last, 5 is too low.
const TProgressEnd ProgressEnds[] = {
    {"TheLastStageReached", 1, {3, 8}, 8, false},
    {"AHigherStageSeenBeforeALowerOne", 1, {30, 8}, 30, false},
    {"TheHigherStageTheFileHeld", 40, {8}, 40, false},
    {"LessThanTheLastStageReached", 1, {12}, 5, true},
    {"MoreThanAnythingKnown", 1, {30, 8}, 50, true},
};

INSTANTIATE_TEST_SUITE_P(Ends, MonkeyProgressAtEnd, testing::ValuesIn(ProgressEnds),
                         [](const testing::TestParamInfo<TProgressEnd>& info) { return std::string(info.param.name); });

}  // namespace
