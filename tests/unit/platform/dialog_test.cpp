// The open and save dialogs drawn in the window: the listing, what OK makes
// of a typed name, cancelling, folder moves and that no frame runs meanwhile.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/box_painter.h"
#include "platform/display.h"
#include "platform/file_dialog_model.h"
#include "platform/file_dialog_view.h"
#include "platform/headless/headless_backend.h"
#include "platform/text_renderer.h"
#include "tests/unit/platform/test_font.h"
#include "platform/timer.h"

namespace fs = std::filesystem;

namespace {

// Scripts input events through a headless backend and checks what the dialogs, their model and
// their view make of them. A test fills the queue `waited`, then calls a dialog function, which
// blocks and draws events from that queue until it is accepted or cancelled. Other tests drive the
// model directly, without an application. The fixture makes a fresh folder tree for each test and
// makes it the current directory. A finished dialog moves the current directory to its own folder,
// so tests that open several dialogs set it back to `root` where the next one must start there.
const std::string StageFilter = "ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)|*.zbo";

TInputEvent Ev(TInputEvent::TKind kind, const std::string& text = "") {
  TInputEvent e;
  e.Kind = kind;
  e.Text = text;
  return e;
}
// Carries only the key code. Characters come in as separate evTextInput events, so a scripted key
// press by itself types nothing.
TInputEvent Key(uint16_t key) {
  TInputEvent e = Ev(TInputEvent::evKeyDown);
  e.Key = key;
  return e;
}
// Aims at the middle of the rectangle, so a test names a row or button instead of pixel positions.
// `clicks` is the press count the event reports, 2 for the second press of a double-click.
TInputEvent Click(const TBoxRect& r, int clicks = 1) {
  TInputEvent e = Ev(TInputEvent::evMouseDown);
  e.X = r.x + r.w / 2, e.Y = r.y + r.h / 2;
  e.Clicks = clicks;
  return e;
}
// The two presses of a double-click.
std::vector<TInputEvent> DoubleClick(const TBoxRect& r) { return {Click(r), Click(r, 2)}; }
TInputEvent Key(uint16_t key, TShiftState shift) {
  TInputEvent e = Key(key);
  e.Shift = shift;
  return e;
}
// The first flag is Shift and the third is Ctrl.
constexpr TShiftState ShiftHeld{true, false, false}, CtrlHeld{false, false, true};
// Uses the same event kind as a typed answer; the Cancel flag is what makes the dialog end without
// a name.
TInputEvent Cancel() {
  TInputEvent e = Ev(TInputEvent::evDialogAnswer);
  e.Cancel = true;
  return e;
}

// The headless backend, also keeping the files the dialogs' OK picked.
struct TPickingBackend : THeadlessBackend {
  using THeadlessBackend::THeadlessBackend;
  // Grows over the whole test in the order of the picks, so its size also tells how many dialogs
  // ended with a file.
  std::vector<std::string> Picked;
  void FilePicked(const std::string& path) override { Picked.push_back(path); }
};

// A folder of stage files that is the current directory during each test.
struct TDialogTest : ::testing::Test {
  // Taken before SetUp changes the directory, so that TearDown can go back to it.
  fs::path saved = fs::current_path();
  fs::path root;
  // Events still to be delivered. A test that finds it empty afterwards knows the dialog consumed
  // the whole script and did not end early.
  std::deque<TInputEvent> waited;
  // Counts the requests that did not want to wait. A dialog should make none, since it has nothing
  // to do between events.
  int polls = 0;
  // One entry per waiting request: true if the dialog was open and text input was on at that
  // moment.
  std::vector<bool> openWhileWaiting;
  std::function<void()> beforeEvent;  // with the picture shown before each event
  // Null until SetUp, because the backend's callback is built before `app` and must not look at it
  // earlier.
  TApplication* appSeen = nullptr;
  // The event source of the backend. It captures `this` and reads the members declared above, and
  // `app` and `display` below are built on the backend, so the order of these members matters.
  TPickingBackend backend{[this](TInputEvent& e, bool wait) {
    if (!wait) {
      ++polls;
      return false;
    }
    // Recorded before the event is taken, so each entry describes the state left by the previous
    // event.
    if (appSeen) openWhileWaiting.push_back(appSeen->DialogOpen() && backend.TextInputOn);
    if (beforeEvent) beforeEvent();
    // Returning false from a waiting request means the source has ended, which a dialog treats as
    // a cancel and the application as a quit. A script that is too short therefore fails the test
    // instead of hanging it.
    if (waited.empty()) return false;
    e = waited.front();
    waited.pop_front();
    return true;
  }};
  TTextRenderer text{TestFont()};
  TApplication app{backend, text};
  TDXDraw display{backend, text};
  TDXTimer timer;
  int frames = 0;

  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("muruka-dialog-" + std::to_string(::getpid()));
    // An earlier run with the same process id may have left files behind, and they would show up
    // in the listings.
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    fs::create_directories(root / "Another");
    fs::create_directories(root / ".hidden");
    // Besides two matching files there are names that must stay out of the listing: a wrong
    // extension, a hidden file, and "zbo", which has no dot. "sub/inner.zbo" needs its folder, so
    // the folders are made first.
    for (const char* name : {"b.zbo", "A.ZBO", "notes.txt", "sub/inner.zbo", ".secret.zbo", "zbo"})
      std::ofstream(root / name) << "0";
    // The temporary directory may be reached through a symbolic link. Resolving it makes `root`
    // equal to the paths the dialogs build from the current directory. The folder must already
    // exist for this.
    root = fs::canonical(root);
    fs::current_path(root);
    appSeen = &app;
    app.Display = &display;
    app.IdleTimer = &timer;
    display.Initialize();
    // Each timer call counts as a frame, so a test can show that none ran by finding `frames`
    // still 0.
    timer.OnTimer = [this](int) { ++frames; };
    timer.SetEnabled(true, 0);
  }
  void TearDown() override {
    // Leaves the folder before deleting it, since some systems refuse to remove a current
    // directory.
    fs::current_path(saved);
    fs::remove_all(root);
  }
  // Marks folders with a trailing slash, so one comparison checks the names, the order and the
  // kind of each entry.
  std::vector<std::string> Names(const TFileDialogModel& model) {
    std::vector<std::string> names;
    for (const auto& entry : model.Entries()) names.push_back(entry.Name + (entry.Folder ? "/" : ""));
    return names;
  }
};

TEST_F(TDialogTest, TheListingShowsFoldersThenMatchingFiles) {
  TFileDialogModel model(root, ParseFileFilter(StageFilter), "", false);
  EXPECT_EQ(model.Filter().Description, "ムルカ２ﾃﾞｰﾀｰﾌｧｲﾙ(.zbo)");
  // This order gives the row numbers used by other tests here: 0 is the parent, 1 "Another", 2
  // "sub", 3 "A.ZBO" and 4 "b.zbo".
  EXPECT_EQ(Names(model), (std::vector<std::string>{"../", "Another/", "sub/", "A.ZBO", "b.zbo"}));
  EXPECT_EQ(model.Problem(), "");
  // Choosing a folder entry enters it and lists it anew, so the indices below refer to the new
  // listing. Choosing a file only fills in the name, and entry 0 leads back up.
  model.Choose(2);
  EXPECT_EQ(model.Folder(), root / "sub");
  EXPECT_EQ(Names(model), (std::vector<std::string>{"../", "inner.zbo"}));
  model.Choose(1);
  EXPECT_EQ(model.Name, "inner.zbo");
  model.Choose(0);
  EXPECT_EQ(model.Folder(), root);
  EXPECT_FALSE(model.EnterFolder(root / "missing"));
  EXPECT_EQ(model.Folder(), root) << "a folder that cannot be read leaves the listing as it was";
  EXPECT_NE(model.Problem(), "");
}

TEST_F(TDialogTest, TheListScrollsToKeepTheSelectionInView) {
  // Thirty files, s100.zbo to s129.zbo, join the five entries the fixture already gives, which
  // makes 35. The numbers start at 100 so that all have three digits.
  for (int i = 0; i < 30; ++i) std::ofstream(root / ("s" + std::to_string(100 + i) + ".zbo")) << "0";
  TFileDialogModel model(root, ParseFileFilter(StageFilter), "", false);
  const int rows = TFileDialogView::VisibleRows, count = int(model.Entries().size());
  ASSERT_EQ(count, 35);
  // Nothing is selected at first, so the first step lands on entry 0 and twenty steps end on entry
  // 19. The view follows just far enough to show it on the last visible row.
  for (int i = 0; i < 20; ++i) model.MoveSelection(1, rows);
  EXPECT_EQ(model.Selected, 19);
  EXPECT_EQ(model.Top, 19 - rows + 1);
  EXPECT_EQ(model.Name, model.Entries()[19].Name);
  // Scrolling moves only the view and stops at the last full page. The selection stays on 19, now
  // above the view, so moving it by -3 gives 16 and pulls the top row back to 16.
  model.Scroll(100, rows);
  EXPECT_EQ(model.Top, count - rows);
  model.MoveSelection(-3, rows);
  EXPECT_EQ(model.Top, 16) << "moving up above the view scrolls back to the selection";
  model.Scroll(-100, rows);
  EXPECT_EQ(model.Top, 0);
  // The scroll bar's arrows and track move the view the same way.
  const TFileDialogView view(text);
  const TBoxRect last = view.RowRect(rows - 1);
  // A point 8 pixels right of the rows lies on the scroll bar, and one 2 pixels above the bottom
  // of the last row lies on its lower arrow.
  const int barX = last.x + last.w + 8, barBottom = last.y + last.h - 2;
  EXPECT_EQ(view.HitTest(model, barX, view.RowRect(0).y + 3).Part, TFileDialogView::TPart::ScrollUp);
  EXPECT_EQ(view.HitTest(model, barX, barBottom).Part, TFileDialogView::TPart::ScrollDown);
  // The view is at the top again after the scroll back, so the track just above the lower arrow
  // lies below the thumb.
  EXPECT_EQ(view.HitTest(model, barX, barBottom - 20).Part, TFileDialogView::TPart::TrackBelow);
  EXPECT_EQ(view.HitTest(model, last.x + 30, last.y + 5).Row, rows - 1);
}

// A star may stand for nothing, as in ".zbo", while a question mark needs exactly one character,
// so "a.zbo" fails "a?.zbo". The pattern "*.*" also takes a name without a dot.
TEST(TFileFilterTest, PatternsMatchIgnoringCase) {
  const struct { const char* name; const char* pattern; bool match; } cases[] = {
      {"stage.zbo", "*.zbo", true}, {"STAGE.ZBO", "*.zbo", true}, {"stage.zbo.txt", "*.zbo", false},
      {"zbo", "*.zbo", false},      {".zbo", "*.zbo", true},      {"a1.zbo", "a?.zbo", true},
      {"a.zbo", "a?.zbo", false},   {"noext", "*.*", true},       {"ステージ.zbo", "*.zbo", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  // Descriptions and patterns alternate between the bars. Only the first pair is used, and its
  // patterns are split at the semicolon with the space dropped.
  const TFileFilter two = ParseFileFilter("Stages|*.zbo; *.txt|All|*.*");
  EXPECT_EQ(two.Description, "Stages");
  EXPECT_EQ(two.Patterns, (std::vector<std::string>{"*.zbo", "*.txt"}));
}

TEST_F(TDialogTest, AnAnsweredPathIsJoinedToTheFolderAndSavingAddsTheExtension) {
  const struct {
    const char* name;
    bool save;
    std::string answer;
    fs::path result;
  } cases[] = {
      {"save without extension", true, "mine", root / "mine.zbo"},
      {"save with extension", true, "mine.txt", root / "mine.txt"},
      {"save over an existing file, no question", true, "b.zbo", root / "b.zbo"},
      {"save in a sub-folder", true, "sub/deep", root / "sub" / "deep.zbo"},
      {"save with a Japanese name", true, "ステージ", root / "ステージ.zbo"},
      {"open adds nothing", false, "mine", root / "mine"},
      {"open does not ask for the file to exist", false, "missing.zbo", root / "missing.zbo"},
      {"open an absolute path", false, (root / "sub" / "inner.zbo").string(), root / "sub" / "inner.zbo"},
      {"a folder is entered, then a name taken", true, "sub", root / "sub" / "x.zbo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left the process in "sub", and relative answers are joined to the
    // folder the dialog starts in.
    fs::current_path(root);
    waited = {Ev(TInputEvent::evDialogAnswer, c.answer)};
    // "sub" names an existing folder, so the first answer only enters it and the dialog waits for
    // another. The second answer "x" then gives sub/x.zbo.
    if (c.answer == "sub") waited.push_back(Ev(TInputEvent::evDialogAnswer, "x"));
    // A value no case expects, so a dialog that left the name unchanged would be noticed.
    std::string fileName = "earlier.zbo";
    const bool ok = c.save ? app.SaveFileDialog(StageFilter, "zbo", fileName) : app.OpenFileDialog(StageFilter, fileName);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fs::path(fileName), c.result);
    EXPECT_TRUE(waited.empty());
    // The backend is told of the file picked, as the game gets it.
    ASSERT_FALSE(backend.Picked.empty());
    EXPECT_EQ(backend.Picked.back(), fileName);
  }
  // One pick for each case: entering a folder on the way is not reported as a file.
  EXPECT_EQ(backend.Picked.size(), std::size(cases));
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(polls, 0) << "a dialog only waits for events";
}

TEST_F(TDialogTest, ANameThatIsOnlyTheExtensionIsNoName) {
  // Saving ".zbo" would make a hidden file with no stage name: the dialog
  // waits for a name instead, as for an empty one.
  for (const std::string typed : {".zbo", ".ZBO", "sub/.zbo"}) {
    SCOPED_TRACE(typed);
    fs::current_path(root);
    // The second answer is consumed only if the first was refused. The result lies in `root` for
    // "sub/.zbo" too, so a refused answer does not change the folder either.
    waited = {Ev(TInputEvent::evDialogAnswer, typed), Ev(TInputEvent::evDialogAnswer, "named")};
    std::string fileName;
    EXPECT_TRUE(app.SaveFileDialog(StageFilter, "zbo", fileName));
    EXPECT_EQ(fs::path(fileName), root / "named.zbo");
    EXPECT_TRUE(waited.empty()) << "the dialog asked again";
  }
  // A name with more than the extension saves; opening takes what is chosen.
  const struct {
    bool save;
    std::string answer;
    // "..zbo" is accepted because a dot is left once the extension is taken off, so the name is
    // not empty.
    fs::path result;
  } accepted[] = {{true, "a.zbo", root / "a.zbo"}, {true, "..zbo", root / "..zbo"}, {false, ".zbo", root / ".zbo"}};
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.answer);
    fs::current_path(root);
    waited = {Ev(TInputEvent::evDialogAnswer, c.answer)};
    std::string fileName;
    EXPECT_TRUE(c.save ? app.SaveFileDialog(StageFilter, "zbo", fileName) : app.OpenFileDialog(StageFilter, fileName));
    EXPECT_EQ(fs::path(fileName), c.result);
  }
}

// The cap is 1024 bytes, not characters. With 1021 letters a three-byte character just fits
// (1024), and with 1022 it is left out whole (1025). Typing stops at the first character that does
// not fit: the "x" after the four-byte one is dropped too, though it would have fitted alone.
TEST_F(TDialogTest, TypingStopsAtTheCapWithoutSplittingACharacter) {
  const struct {
    const char* what;
    size_t before;  // ASCII letters already in the field
    std::string typed;
    std::string added;
  } cases[] = {
      {"ASCII up to the cap", 1020, "abcdef", "abcd"},
      {"a character that ends on the cap", 1021, "面", "面"},
      {"a character that would cross the cap", 1022, "面", ""},
      {"a four-byte character that would cross it", 1021, "😀x", ""},
      {"whole characters before the cap", 1015, "面面面面", "面面面"},
      {"control characters take no room", 1023, "\t\x01z", "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFileDialogModel model(root, ParseFileFilter(StageFilter), "zbo", true);
    // SetName selects the whole name, so typing straight away would replace the letters. Moving to
    // the end first drops that selection.
    model.SetName(std::string(c.before, 'n'));
    model.MoveCaret(TFileDialogModel::TCaretMove::End, false);  // typing adds at the end
    model.Type(c.typed);
    EXPECT_EQ(model.Name.substr(c.before), c.added);
    // The size is checked as well, since the comparison of the tail alone would not show letters
    // lost or added before it.
    EXPECT_EQ(model.Name.size(), c.before + c.added.size());
  }
}

TEST(FitFromLeftTest, KeepsTheLongestTailThatFitsAfterTheEllipsis) {
  TTextRenderer text{TestFont()};
  // The plain definition: drop whole characters from the left until "…"
  // and the rest fit.
  auto reference = [&](const std::string& s, int width) {
    if (text.TextWidth(BoxFontPoints, s) <= width) return s;
    // Starts after the first character because the whole text has already failed to fit. Moving by
    // character lengths keeps each cut on a character boundary.
    for (size_t i = Utf8CharLength(s, 0); i < s.size(); i += Utf8CharLength(s, i))
      if (text.TextWidth(BoxFontPoints, "…" + s.substr(i)) <= width) return "…" + s.substr(i);
    // Reached when even the last character does not fit after the ellipsis. The ellipsis is then
    // returned whatever its own width.
    return std::string("…");
  };
  std::string path = "/home/player";
  while (path.size() < 800) path += "/フォルダー" + std::to_string(path.size()) + "_stage";
  // Includes an empty text, stray bytes that are not valid UTF-8 and a path of over 800 bytes, on
  // which the function must still agree with the slow definition.
  const std::string texts[] = {"", "a", "ab", "面", "/tmp/user", "ステージ/作品集/最後の一つ.zbo",
                               "\xFF\xFE stray bytes \xE3\x81", path};
  for (const std::string& s : texts) {
    for (int width : {0, 8, 20, 60, 150, 466}) {
      SCOPED_TRACE(s.substr(0, 40) + " in " + std::to_string(width));
      const std::string shown = FitFromLeft(text, BoxFontPoints, s, width);
      EXPECT_EQ(shown, reference(s, width));
      // A lone ellipsis may be wider than the space, for example at width 0, so only the other
      // results are held to the limit.
      if (shown != "…") {
        EXPECT_LE(text.TextWidth(BoxFontPoints, shown), width);
      }
    }
  }
}

TEST_F(TDialogTest, CancellingReturnsFalseAndKeepsTheName) {
  // Two ways out: the cancelling answer, and Escape after some text was typed. The typed text must
  // not reach the caller's name.
  const std::vector<std::vector<TInputEvent>> ways = {
      {Cancel()}, {Ev(TInputEvent::evTextInput, "abc"), Key(VK_ESCAPE)}};
  for (const auto& way : ways) {
    waited.assign(way.begin(), way.end());
    std::string fileName = "/somewhere/kept.zbo";
    EXPECT_FALSE(app.SaveFileDialog(StageFilter, "zbo", fileName));
    EXPECT_EQ(fileName, "/somewhere/kept.zbo");
    EXPECT_FALSE(app.DialogOpen());
    EXPECT_FALSE(backend.TextInputOn);
  }
  EXPECT_FALSE(app.Terminated());
  // The event source ending, or the window closing, cancels too and quits.
  std::string fileName;
  // The queue is empty here, so the first wait reports the end of the events.
  EXPECT_FALSE(app.OpenFileDialog(StageFilter, fileName));
  EXPECT_TRUE(app.Terminated());
  // The first application is already terminated, so a new one is needed to show that evQuit alone
  // ends it.
  TApplication other{backend, text};
  waited = {Ev(TInputEvent::evQuit), Ev(TInputEvent::evDialogAnswer, "never")};
  EXPECT_FALSE(other.OpenFileDialog(StageFilter, fileName));
  EXPECT_TRUE(other.Terminated());
  // The answer queued after the quit is still there, so the dialog stopped at once and read no
  // further.
  EXPECT_EQ(waited.size(), 1u);
  EXPECT_TRUE(backend.Picked.empty()) << "a cancelled dialog picked nothing";
}

TEST_F(TDialogTest, TypingClickingAndTheKeysWorkTheDialog) {
  const TFileDialogView view(text);
  // Into "sub" by a double-click on its row, then its file by its row, OK
  // by its button.
  waited = {Click(view.RowRect(2)), Click(view.RowRect(2), 2), Click(view.RowRect(1)), Click(view.OkButton())};
  // After the double-click the listing is that of "sub", so row 1 in the script is inner.zbo and
  // no longer "Another".
  std::string fileName;
  EXPECT_TRUE(app.OpenFileDialog(StageFilter, fileName));
  EXPECT_EQ(fs::path(fileName), root / "sub" / "inner.zbo");
  EXPECT_EQ(fs::current_path(), root / "sub") << "the dialog leaves the process in its folder";

  // Text input replacing the last name, shown selected; Backspace removing
  // a whole character; Enter for OK.
  fs::current_path(root);
  // The first text replaces the selected "last", the second makes "面あい", and Backspace takes off
  // "い" with all its three bytes. The control characters add nothing.
  waited = {Ev(TInputEvent::evTextInput, "面"), Ev(TInputEvent::evTextInput, "あい"), Key(VK_BACK),
            Ev(TInputEvent::evTextInput, "\x01\t"), Key(VK_RETURN)};
  // Only the last part of this path is offered as the name. The result lies in `root`, the current
  // directory, and not in /elsewhere.
  fileName = "/elsewhere/last";
  EXPECT_TRUE(app.SaveFileDialog(StageFilter, "zbo", fileName));
  EXPECT_EQ(fs::path(fileName), root / "面あ.zbo") << "typing replaces the last name";

  // Arrow keys pick a file; Enter with nothing typed opens a picked folder.
  waited = {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)};
  // Three steps down reach row 2, "sub", and Enter opens it. The selection starts afresh in the
  // new listing, so two more steps reach row 1, inner.zbo, and the last Enter accepts it.
  fileName.clear();
  EXPECT_TRUE(app.OpenFileDialog(StageFilter, fileName));
  EXPECT_EQ(fs::path(fileName), root / "sub" / "inner.zbo");

  // Cancel by its button; an empty name makes OK do nothing.
  fs::current_path(root);
  // OK with no name leaves the dialog open, so the click on Cancel is still read and the queue
  // ends empty.
  waited = {Click(view.OkButton()), Click(view.CancelButton())};
  fileName.clear();
  EXPECT_FALSE(app.OpenFileDialog(StageFilter, fileName));
  EXPECT_TRUE(waited.empty());
  EXPECT_EQ(frames, 0);
}

TEST_F(TDialogTest, TheDialogIsOpenAndShownWhileItWaits) {
  waited = {Ev(TInputEvent::evTextInput, "a"), Ev(TInputEvent::evTextInput, "b"), Cancel()};
  const int before = backend.PresentCount;
  std::string fileName;
  EXPECT_FALSE(app.SaveFileDialog(StageFilter, "zbo", fileName));
  // Three waits for three events. The dialog stays open, with text input on, from the first wait
  // to the last.
  EXPECT_EQ(openWhileWaiting, (std::vector<bool>{true, true, true}));
  // The opening and the two letters give three pictures; the cancel closes the dialog without
  // another.
  EXPECT_EQ(backend.PresentCount - before, 3) << "shown on opening and after each event that keeps it open";
  EXPECT_EQ(frames, 0);
  // Closed: the overlay is gone from the next picture.
  display.Repaint();
  // The middle of the screen was covered by the dialog. No frame has drawn there, so it is black
  // once the overlay is gone.
  EXPECT_EQ(display.LastPresented().At(320, 240), 0u);
}

TEST_F(TDialogTest, TheDialogIsDrawnAgainWhenThePictureMustBe) {
  // The page's whole face arriving: no input, the name drawn anew.
  waited = {Ev(TInputEvent::evTextInput, "鬱"), Ev(TInputEvent::evRepaint), Cancel()};
  const int before = backend.PresentCount;
  std::string fileName = "/somewhere/kept.zbo";
  EXPECT_FALSE(app.SaveFileDialog(StageFilter, "zbo", fileName));
  EXPECT_EQ(backend.PresentCount - before, 3) << "shown on opening, after the text and again";
  EXPECT_EQ(fileName, "/somewhere/kept.zbo");
  EXPECT_EQ(frames, 0);
}

TEST_F(TDialogTest, TheNameFieldEditsLikeATextField) {
  using M = TFileDialogModel::TCaretMove;
  enum TOp { Type, Back, Del, Left, Right, Home, End, ShiftLeft, ShiftRight, ShiftHome, ShiftEnd, All };
  const struct {
    const char* what;
    std::string start;  // set whole and selected, as the dialog opens
    // The text of each pair is used only by Type; the other operations ignore it.
    std::vector<std::pair<TOp, std::string>> ops;
    std::string name;
    // Byte offsets into the name, so each Japanese character counts 3. The anchor is the end of
    // the selection that stays put and the caret the end that moves; equal values mean nothing is
    // selected. In "abcd" with the anchor at 2, two Shift+Left take the caret to 0 and three
    // Shift+Right to 3, past the anchor.
    size_t caret, anchor;
  } cases[] = {
      {"typing replaces the selected name", "mytest", {{Type, "mytest"}}, "mytest", 6, 6},
      {"End keeps the name and types after it", "ab", {{End, ""}, {Type, "c"}}, "abc", 3, 3},
      {"Home types before it", "ab", {{Home, ""}, {Type, "x"}}, "xab", 1, 1},
      {"Left collapses the selection to its start", "ab", {{Left, ""}, {Type, "x"}}, "xab", 1, 1},
      {"Right collapses it to its end", "ab", {{Right, ""}, {Type, "x"}}, "abx", 3, 3},
      {"Backspace removes the selection", "ab", {{Back, ""}}, "", 0, 0},
      {"Delete removes the selection", "ab", {{Del, ""}}, "", 0, 0},
      {"Backspace inside the name", "abc", {{End, ""}, {Left, ""}, {Back, ""}}, "ac", 1, 1},
      {"Delete after the caret", "abc", {{Home, ""}, {Del, ""}}, "bc", 0, 0},
      {"Delete at the end does nothing", "abc", {{End, ""}, {Del, ""}}, "abc", 3, 3},
      {"Backspace at the start does nothing", "abc", {{Home, ""}, {Back, ""}}, "abc", 0, 0},
      {"Shift+Left selects back from the end", "stage", {{End, ""}, {ShiftLeft, ""}, {ShiftLeft, ""}, {Type, "x"}}, "stax", 4, 4},
      {"Shift+Right selects forward", "stage", {{Home, ""}, {ShiftRight, ""}, {ShiftRight, ""}, {Type, "X"}}, "Xage", 1, 1},
      {"Shift+Home selects to the start", "abcd", {{End, ""}, {Left, ""}, {ShiftHome, ""}}, "abcd", 0, 3},
      {"Shift+End selects to the end", "abcd", {{Home, ""}, {Right, ""}, {ShiftEnd, ""}, {Back, ""}}, "a", 1, 1},
      {"the selection turns over its start", "abcd", {{Home, ""}, {Right, ""}, {Right, ""}, {ShiftLeft, ""}, {ShiftLeft, ""}, {ShiftRight, ""}, {ShiftRight, ""}, {ShiftRight, ""}}, "abcd", 3, 2},
      {"Ctrl+A selects all again", "ab", {{End, ""}, {All, ""}, {Type, "z"}}, "z", 1, 1},
      {"whole characters move and go", "ステージ", {{End, ""}, {Left, ""}, {ShiftLeft, ""}, {Back, ""}}, "ステジ", 6, 6},
      {"Shift+Right over a Japanese character", "あい", {{Home, ""}, {ShiftRight, ""}, {Type, "か"}}, "かい", 3, 3},
      {"control characters type nothing and keep the selection", "ab", {{Type, "\x01\t"}}, "ab", 2, 0},
      {"an empty field", "", {{Left, ""}, {Back, ""}, {Del, ""}, {ShiftEnd, ""}, {Type, "n"}}, "n", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFileDialogModel model(root, ParseFileFilter(StageFilter), "zbo", true);
    // Leaves the anchor at 0 and the caret at the end, which is why "ab" has caret 2 and anchor 0
    // when nothing but control characters is typed.
    model.SetName(c.start);
    for (const auto& [op, arg] : c.ops) {
      switch (op) {
        case Type: model.Type(arg); break;
        case Back: model.Backspace(); break;
        case Del: model.Delete(); break;
        case Left: model.MoveCaret(M::Left, false); break;
        case Right: model.MoveCaret(M::Right, false); break;
        case Home: model.MoveCaret(M::Home, false); break;
        case End: model.MoveCaret(M::End, false); break;
        case ShiftLeft: model.MoveCaret(M::Left, true); break;
        case ShiftRight: model.MoveCaret(M::Right, true); break;
        case ShiftHome: model.MoveCaret(M::Home, true); break;
        case ShiftEnd: model.MoveCaret(M::End, true); break;
        case All: model.SelectAll(); break;
      }
    }
    EXPECT_EQ(model.Name, c.name);
    EXPECT_EQ(model.Caret, c.caret);
    EXPECT_EQ(model.Anchor, c.anchor);
  }
}

TEST_F(TDialogTest, TheKeysAndDoubleClicksInTheRunningDialog) {
  const TFileDialogView view(text);
  // Rows of the listing of `root`; they hold only until a folder is entered.
  const TBoxRect sub = view.RowRect(2), fileA = view.RowRect(3), fileB = view.RowRect(4);
  // Flattens groups of events into one queue, so that double-clicks, texts and keys can be mixed
  // in a case.
  auto join = [](std::initializer_list<std::vector<TInputEvent>> parts) {
    std::deque<TInputEvent> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  auto typed = [](const char* t) { return std::vector<TInputEvent>{Ev(TInputEvent::evTextInput, t)}; };
  auto keys = [](std::initializer_list<TInputEvent> k) { return std::vector<TInputEvent>(k); };
  const struct {
    const char* what;
    bool save;
    std::string last;  // the name the dialog opens with
    std::deque<TInputEvent> input;
    fs::path result;
  } cases[] = {
      {"a double-click on a file opens it", false, "", join({DoubleClick(fileB)}), root / "b.zbo"},
      {"a double-click on a file chooses it for saving, no question", true, "mine",
       join({DoubleClick(fileA)}), root / "A.ZBO"},
      {"a double-click on a folder enters it", false, "", join({DoubleClick(sub), typed("x"), keys({Key(VK_RETURN)})}),
       root / "sub" / "x"},
      {"one click on a folder only picks it; OK enters it", true, "mine",
       join({keys({Click(sub)}), keys({Key(VK_RETURN)}), keys({Key(VK_RETURN)})}), root / "sub" / "mine.zbo"},
      {"typing after picking a folder takes the name", true, "mine",
       join({keys({Click(sub)}), typed("here"), keys({Key(VK_RETURN)})}), root / "here.zbo"},
      {"Ctrl+A then typing replaces a name being edited", true, "mine",
       join({keys({Key(VK_END)}), typed("2"), keys({Key(VK_A, CtrlHeld)}), typed("new"), keys({Key(VK_RETURN)})}),
       root / "new.zbo"},
      {"Home and End", true, "mid",
       join({keys({Key(VK_HOME)}), typed("<"), keys({Key(VK_END)}), typed(">"), keys({Key(VK_RETURN)})}),
       root / "<mid>.zbo"},
      {"Shift+arrows select, Delete removes", true, "stage",
       join({keys({Key(VK_END), Key(VK_LEFT, ShiftHeld), Key(VK_LEFT, ShiftHeld), Key(VK_DELETE), Key(VK_RETURN)})}),
       root / "sta.zbo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(root);
    // A copy, because the event source empties the queue as it goes. After one click on "sub" the
    // first Enter enters it and the second accepts "mine", which the click had not replaced.
    waited = c.input;
    std::string fileName = c.last;
    EXPECT_TRUE(c.save ? app.SaveFileDialog(StageFilter, "zbo", fileName) : app.OpenFileDialog(StageFilter, fileName));
    EXPECT_EQ(fs::path(fileName), c.result);
    EXPECT_TRUE(waited.empty()) << "the dialog ended with the last event";
  }
}

TEST_F(TDialogTest, TheNameFieldShowsItsSelection) {
  const TFileDialogView view(text);
  // The name field lies left of OK, on its row.
  const TBoxRect ok = view.OkButton();
  // Sample 0 is the picture on opening, and sample n the one after the nth event. The last event,
  // the cancel, has no sample of its own.
  std::vector<int> selected;  // selection-coloured pixels in the field, before each event
  beforeEvent = [&] {
    int n = 0;
    const auto& picture = display.LastPresented();
    // Counts over the height of the OK button, from a fixed distance inside the panel to just
    // short of the button. The range must stay inside the name field, or other pixels of the same
    // colour would be counted.
    for (int y = ok.y; y < ok.y + ok.h; ++y)
      for (int x = view.Panel().x + 134; x < ok.x - 12; ++x) n += picture.At(x, y) == 0x000080u;
    selected.push_back(n);
  };
  waited = {Key(VK_END), Key(VK_LEFT, ShiftHeld), Key(VK_A, CtrlHeld), Cancel()};
  std::string fileName = "a-longer-name";
  EXPECT_FALSE(app.SaveFileDialog(StageFilter, "zbo", fileName));
  // Stops here if a sample is missing, since the checks below index the list.
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_GT(selected[0], 200) << "the last name shows selected";
  EXPECT_EQ(selected[1], 0) << "End leaves nothing selected";
  EXPECT_GT(selected[2], 10) << "Shift+Left selects a character";
  // One character out of thirteen must take far less room than the whole name.
  EXPECT_LT(selected[2], selected[0] / 4);
  EXPECT_EQ(selected[3], selected[0]) << "Ctrl+A selects the whole name again";
}

}  // namespace
