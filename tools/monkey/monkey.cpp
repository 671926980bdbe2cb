/*
 * Plays the game at random by handing out one script line at a time, and stops at the first broken
 * rule. NextLine checks the state and files, then takes a line from queue_, or a tick from ticks_;
 * when both are empty, Decide looks at what is on screen and fills them again. What counts as a
 * broken file depends on records kept along the way: seen_ for contents at the last look,
 * prepared_ for what the script itself wrote, saveTargets_ for names chosen in the save dialog.
 * ProgramEnded has to be called when the game closes, since it drops the pending lines and makes
 * "start" the next one.
 */
#include "tools/monkey/monkey.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/form1.h"
#include "editor/stage_code.h"
#include "game/progress.h"
#include "game/records.h"
#include "game/rules/board.h"
#include "game/rules/stage_table.h"
#include "platform/file_dialog_model.h"
#include "platform/file_dialog_view.h"
#include "platform/headless/headless_backend.h"
#include "tools/replay/fields.h"

namespace fs = std::filesystem;

namespace {

// Where the buttons and arrows are, so presses mostly land on something.
struct TSpot {
  int x, y;
};
// START (twice: it leads on), EDIT, the left and the right arrow.
constexpr TSpot TitleSpots[] = {{320, 296}, {320, 296}, {320, 356}, {256, 250}, {256, 250}, {384, 250}};
// Order matters here: DecidePlay presses the third entry once a stage is cleared.
constexpr TSpot PlaySpots[] = {{543, 463}, {607, 463}, {318, 360}, {212, 463}};
// DecidePlay draws from this table with Pick(5) and from PlaySpots with Pick(4), so a spot added
// to either is not reached until the count there changes too.
constexpr TSpot EditorSpots[] = {{212, 463}, {352, 463}, {416, 463}, {543, 463}, {607, 463}};
constexpr TSpot EndingNextSpot = {318, 410};

// Keys the game, its boxes and its dialogs know, and a few near them.
constexpr int KnownKeys[] = {13, 27, 32, 40, 38, 37, 39, 112, 113, 116, 117, 48, 49, 50, 51, 52, 53,
                              54, 55, 56, 57, 58, 'Y', 'N', 'H', 'Z', 'A', 8, 9, 46, 33, 34, 36, 35};

// Names typed into a file dialog: Japanese, half-width kana, separators,
// folders, extensions, the long and the odd.
const char* const TypedNames[] = {
    "stage",        "ステージ",    "日本語の名前", "ｶﾀｶﾅ",     "a/b",       "sub/",   "..",
    "../",          "名前.zbo",    "x.txt",        "a\\b",     "c:d",       "sub/new.zbo", "ok",
    "bad",          "with8",       ".zbo",         "🎮",       "sub",       "user",   "../user/ok.zbo",
    "very_long_name_that_goes_on_and_on_and_on_and_on_and_on", "  spaced name  ", "ＡＢＣ全角",
};

// Keeps arbitrary text on a single script line: "a#" and a line feed become a\x23\n. The loop
// variable is unsigned so that UTF-8 bytes from 0x80 up are not taken for control characters; they
// pass through unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c < 32 || c == '#') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else out += char(c);
  }
  return out;
}

// True for an empty string as well, so callers test the length first.
bool AllDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Binary mode keeps line ends and control bytes as they are on disk. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Both folders must exist, as fs::canonical throws otherwise. The resolved paths matter later:
// InsideFolder and the map lookups compare paths by their text, so a symbolic link or ".." left in
// one of them would make equal places look different.
TMonkey::TMonkey(uint64_t seed, fs::path sandbox, fs::path programDir, TTextRenderer& text)
    : rng_(seed ^ 0x6d6f6e6b6579ull),
      sandbox_(fs::canonical(sandbox)),
      program_(fs::canonical(programDir)),
      text_(text) {
  // What was there before the game: not the game's doing.
  for (auto& e : fs::recursive_directory_iterator(sandbox_))
    if (e.is_regular_file()) Look(e.path());
  highestProgress_ = ReadProgressFile((program_ / "pass.dat").string());
}

// Compares inode, size and time first and reads the content only when one of them differs, which
// keeps a check before every line affordable. A file seen for the first time counts as changed
// even when it is empty; one rewritten with the same bytes does not, though its new inode and time
// are stored.
bool TMonkey::Look(const fs::path& p) {
  struct stat st {};
  // Leaves before seen_ is touched, so a path that cannot be examined gets no entry.
  if (::stat(p.c_str(), &st) != 0) return false;
  // Indexing creates a blank entry for a new path, and its zero Inode is what marks it as fresh
  // below.
  TSeen& seen = seen_[p];
  const bool fresh = seen.Inode == 0;
  const int64_t modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (seen.Inode == st.st_ino && seen.Size == uint64_t(st.st_size) && seen.Modified == modified) return false;
  seen.Inode = st.st_ino;
  seen.Size = uint64_t(st.st_size);
  seen.Modified = modified;
  std::string content = ReadAll(p);
  if (!fresh && content == seen.Content) return false;
  seen.Content = std::move(content);
  return true;
}

// Zero until Backend is set, so the frame limit and the findings work before then too.
long TMonkey::Frames() const { return Backend ? Backend->PresentCount : 0; }

void TMonkey::Find(const std::string& what) {
  findings_.push_back("after frame " + std::to_string(Frames()) + ": " + what);
}

// The order is check, then stop, then decide: a finding made by this call's Check ends the run
// before another line goes out, so the trace ends with the line that led to it. Once done_ is set,
// no later call gives a line. Decide may leave nothing behind, since Ticks can draw zero, hence
// the loop around it.
bool TMonkey::NextLine(std::string& line) {
  if (!ended_ && Form) Check();
  if (!findings_.empty() || Frames() >= FrameLimit) done_ = true;
  if (done_) return false;
  while (queue_.empty() && ticks_ == 0) Decide();
  // Queued lines go out before the idle ticks, so a decision that emits a click and then calls
  // Ticks gives the click first.
  if (!queue_.empty()) {
    line = queue_.front();
    queue_.erase(queue_.begin());
    // ended_ falls as the line is handed out, not when the game is up. Application and Form must
    // therefore be wired before the next call, which checks the state and decides from it.
    if (line == "start") {
      ended_ = false;
      highestProgress_ = ReadProgressFile((program_ / "pass.dat").string());
    }
  } else {
    line = "tick";
    --ticks_;
  }
  trace_.push_back(line);
  return true;
}

// Lines still queued were chosen for the program that has just closed, so they are thrown away
// with the pending ticks and the remembered focus state. With ended_ set, Form is no longer read
// for state checks and Decide gives nothing but "start".
void TMonkey::ProgramEnded() {
  ended_ = true;
  // When the run itself is over, the values from the last check stay as its end state. When the
  // game closed in mid-run they describe nothing that still exists.
  if (!done_) endValues_.clear();
  ticks_ = 0;
  queue_.clear();
  focusOff_ = false;
  const fs::path pass = program_ / "pass.dat";
  std::error_code ec;
  if (!fs::exists(pass, ec)) {
    Find("pass.dat missing after the program ended");
  } else {
    std::string content = ReadAll(pass);
    auto stage = ParseProgress(content);
    // With a StageReached of 5 at the last check and 9 as the highest known, 5 to 9 is accepted,
    // while 4 means lost progress and 10 progress nobody made. Content that does not parse is left
    // to CheckFiles.
    if (stage && (*stage < lastStageReached_ || *stage > highestProgress_))
      Find("pass.dat holds " + std::to_string(*stage) + " after the program ended with StageReached " +
           std::to_string(lastStageReached_) + " (at most " + std::to_string(highestProgress_) + " known)");
  }
  CheckFiles();
}

void TMonkey::Finish() {
  if (!ended_) return;
  CheckFiles();
}

void TMonkey::CheckState() {
  const TGameState& gs = Form->Game.GameState;
  // Returns at once, as the scene decides which of the later checks apply.
  if (gs.Scene > scEndingMessages) {
    Find("Scene " + std::to_string(gs.Scene) + " is none of the ten");
    return;
  }
  ++scenes_[gs.Scene];
  // Rebuilt at every check, so whenever the run stops the string describes the state at the last
  // one. A name GetField does not know shows as "?".
  endValues_.clear();
  std::istringstream names(EndState());
  for (std::string name; names >> name;)
    endValues_ += (endValues_.empty() ? "" : " ") + name + "=" + GetField(gs, name).value_or("?");
  lastStageReached_ = gs.StageReached;
  highestProgress_ = std::max(highestProgress_, gs.StageReached);
  if (gs.StageReached < 1 || gs.StageReached > StageCount + 1)
    Find("StageReached " + std::to_string(gs.StageReached) + " outside 1.." + std::to_string(StageCount + 1));

  // The board: empty before the first stage, then 280 digits in a ring of
  // blocks; a failed push may leave its arrow in the ring.
  const std::string& board = gs.Play.Board;
  const bool playing = gs.Scene == scStageIntro || gs.Scene == scPlay;
  if (!board.empty() || playing) {
    if (int(board.size()) != BoardSize) {
      Find("Board has " + std::to_string(board.size()) + " characters");
      // The loops below index the board by cell, so nothing more can be checked on one of the
      // wrong size.
      return;
    }
    if (!AllDigits(board)) Find("Board holds a character that is not a digit");
    for (int row = 0; row < BoardRows; ++row)
      for (int col = 0; col < BoardCols; ++col) {
        if (InsideStage(col, row)) continue;
        char c = board[size_t(BoardIndex(col, row))];
        bool arrowAfterFailure = gs.Play.Outcome == ocFailed && c >= '2' && c <= '5';
        if (c != '1' && !arrowAfterFailure)
          Find("ring cell (" + std::to_string(col) + "," + std::to_string(row) + ") holds " + c +
               " with Outcome " + std::to_string(gs.Play.Outcome));
      }
  }

  // Slots count from 1, and a direction of 0 marks one not in use. Positions are pixels of the
  // drop's top left corner on 32-pixel cells, so (BoardCols - 1) * 32 is the last column and still
  // allowed.
  for (int slot = 1; slot <= 4; ++slot) {
    if (gs.Play.DropDir[slot] == 0) continue;
    if (gs.Play.DropDir[slot] < 1 || gs.Play.DropDir[slot] > 4 || gs.Play.DropX[slot] < 0 ||
        gs.Play.DropX[slot] > (BoardCols - 1) * 32 || gs.Play.DropY[slot] < 0 || gs.Play.DropY[slot] > (BoardRows - 1) * 32)
      Find("drop " + std::to_string(slot) + " at (" + std::to_string(gs.Play.DropX[slot]) + "," +
           std::to_string(gs.Play.DropY[slot]) + ") heading " + std::to_string(gs.Play.DropDir[slot]) + " leaves the board");
  }

  // Targets: counted "7"s at the start; each hit turns a "7" into an "8",
  // each ended dissolve lowers the count, also for an "8" the stage string
  // brought (never counted). So, until a push destroys a target or a
  // dissolving cell (which fails the stage), TargetsLeft is the "7"s and
  // "8"s on the board less the "8"s of the stage string; after a failure it
  // can only be more.
  if (playing && int(board.size()) == BoardSize) {
    // Tested before StageString is asked for the stage. Stage 0 passes.
    if (gs.Stage > StageCount || gs.Stage < 0) {
      Find("playing Stage " + std::to_string(gs.Stage));
      return;
    }
    const std::string& stage = StageString(gs, gs.Stage);
    const int given = int(std::count(stage.begin(), stage.end(), '8'));
    int live = 0;
    for (int row = 1; row <= StageRows; ++row)
      for (int col = 1; col <= StageCols; ++col) {
        char c = board[size_t(BoardIndex(col, row))];
        if (c == '7' || c == '8') ++live;
      }
    // Example: a stage string with three "7" and two "8" starts with 5 live cells, less 2 given,
    // so 3 targets. A hit turns a "7" into an "8" and leaves that at 3; when the cell has
    // dissolved, 4 less 2 gives 2, and TargetsLeft must have dropped with it.
    const int expected = live - given;
    if (gs.Play.Outcome != ocFailed ? gs.Play.TargetsLeft != expected : gs.Play.TargetsLeft < expected)
      Find("TargetsLeft " + std::to_string(gs.Play.TargetsLeft) + " with " + std::to_string(live) +
           " \"7\"/\"8\" cells and " + std::to_string(given) + " \"8\" in the stage string (Outcome " +
           std::to_string(gs.Play.Outcome) + ")");
  }

  // Error boxes: the game's file errors are part of play; a box in the
  // library's words (or "unknown error") is an exception that escaped.
  const std::string& box = Application->OpenBoxText();
  // Compared with the text at the last check, so a box that stays open for many frames is counted
  // once. The game's own messages start with a Japanese character, whose first UTF-8 byte is 0x80
  // or more; an ASCII first byte gives away a foreign text.
  if (box != lastBox_ && !box.empty()) {
    ++errorBoxes_[box];
    if (static_cast<unsigned char>(box[0]) < 0x80 || box.find("不明なエラー") != std::string::npos)
      Find("a box in no words of the game: " + box);
  }
  // Also stores the empty text of a closed box, so the same message is counted again when it comes
  // back.
  lastBox_ = box;
}

// Formatting the parsed number again and comparing the bytes catches what a lenient parse would
// let through, such as extra characters after the number.
void TMonkey::CheckProgressFile(const std::string& content, const fs::path& path) {
  auto stage = ParseProgress(content);
  if (!stage || content != FormatProgress(*stage) || *stage < 1 || *stage > StageCount + 1)
    Find(path.string() + " is not a whole progress record: \"" + Escaped(content) + "\"");
}

// Walks the sandbox and judges just the files whose content changed since the last look, each by
// the rule for its place and name. Afterwards, whatever is in seen_ but was not met on the walk
// has disappeared.
void TMonkey::CheckFiles() {
  // Targets are collected and never dropped, so a file saved through an earlier dialog stays
  // acceptable under any name or extension.
  if (Form && !Form->SaveDialog1.FileName.empty())
    saveTargets_.insert(fs::path(Form->SaveDialog1.FileName).lexically_normal());
  std::set<fs::path> present;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(sandbox_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path& p = it->path();
    present.insert(p);
    if (!Look(p)) continue;
    const std::string& content = seen_[p].Content;
    auto mine = prepared_.find(p);
    // The script writes broken stage files on purpose, and these must not be blamed on the game.
    // As soon as the content differs from what was prepared, the file is judged like any other.
    if (mine != prepared_.end() && mine->second == content) continue;

    const bool inProgram = InsideFolder(p, program_);
    std::string ext = p.extension().string();
    // std::tolower is undefined for negative values, so bytes of Japanese names have to go through
    // unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (p == program_ / "pass.dat") {
      CheckProgressFile(content, p);
    } else if (p == program_ / "record.dat") {
      if (!ParseRecords(content)) Find(p.string() + " is not a whole record file: \"" + Escaped(content) + "\"");
    } else if (saveTargets_.count(p.lexically_normal()) || (inProgram && ext == ".zbo")) {
      // Exact length, digits alone: even a trailing line break makes a saved stage a finding.
      if (content.size() != size_t(StageLength) || !AllDigits(content))
        Find(p.string() + " is not a whole stage file: \"" + Escaped(content.substr(0, 300)) + "\"");
    } else {
      // A leftover such as pass.dat.tmp ends up here as well, if it is still there when a check
      // runs.
      Find("a file the game had no reason to write: " + p.string());
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    Find("a file disappeared: " + it->first.string());
    // Erasing returns the next iterator, so the loop must not advance by itself in this case.
    // Without the entry the loss is reported once.
    it = seen_.erase(it);
  }
}

// Works on whole path components: from /s/game, the path /s/game/user gives "user" and is inside,
// while /s/game2 gives "../game2" and is not. The folder itself gives "." and counts as inside.
// Nothing is looked up on disk, so folder has to be in normal form already.
bool TMonkey::InsideFolder(const fs::path& p, const fs::path& folder) {
  fs::path rel = p.lexically_normal().lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// Says whether random play may save under this path. Every dialog action that could confirm a name
// relies on it.
bool TMonkey::SafeTarget(const fs::path& p) const {
  fs::path n = p.lexically_normal();
  if (!InsideFolder(n, sandbox_)) return false;
  // The player may overwrite these too, but then the checks above would
  // have nothing to stand on.
  for (const char* own : {"pass.dat", "pass.dat.tmp", "record.dat", "muruka2.mid"})
    if (n == program_ / own || n == program_ / (std::string(own) + ".zbo")) return false;
  // Names that look like temporary files are refused too, also with an extension after the .tmp,
  // as in x.tmp.zbo.
  return n.extension() != ".tmp" && n.string().find(".tmp.") == std::string::npos;
}

void TMonkey::PrepareFile(const std::string& name, const std::string& content) {
  fs::path p = program_ / name;
  // Noted when the line is queued, before the file exists. An older version still on disk is not
  // judged meanwhile, because Look reports it as unchanged.
  prepared_[p] = content;
  Emit("file " + name + " " + Escaped(content));
}

// Ctrl+V of what a player may have copied: a stage, its code with or
// without a typo, a link, a stage file's text, or anything.
void TMonkey::Paste() {
  const std::string stage = RandomStage();
  std::string text;
  switch (Pick(6)) {
    case 0: text = stage; break;
    case 1: text = EncodeStageCode(stage); break;
    // Flipping the lowest bit always gives a different character, for example "0" becomes "1", so
    // the typo is real each time.
    case 2: text = EncodeStageCode(stage), text[size_t(Pick(int(text.size())))] ^= 1; break;
    case 3: text = " https://example.org/#stage=" + EncodeStageCode(stage) + "\n"; break;
    case 4: text = stage + "\r\n" + TypedNames[Pick(int(std::size(TypedNames)))]; break;
    default: text = TypedNames[Pick(int(std::size(TypedNames)))]; break;
  }
  Emit("clipboard " + Escaped(text));
  Emit("key 86 ctrl");
}

// The limits add up: of 100 cells about 70 stay "0", 8 become blocks, 12 arrows ("2" to "5",
// evenly), 3 "6", 5 "7" and 2 "8" or "9". A draw of 15, for instance, falls between 8 and 20 and
// gives an arrow.
std::string TMonkey::RandomStage() {
  std::string s(size_t(StageLength), '0');
  for (char& c : s) {
    int r = Pick(100);
    if (r < 8) c = '1';
    else if (r < 20) c = char('2' + Pick(4));
    else if (r < 23) c = '6';
    else if (r < 28) c = '7';
    else if (r < 30) c = char('8' + Pick(2));
  }
  return s;
}

void TMonkey::PrepareFiles() {
  // Stage files to LOAD: good ones, ones with "8" and "9", and bad ones.
  Emit("mkdir user/sub");
  // Form may still be null at the first decision, when a random stage stands in. Table entries are
  // taken from 1 to StageCount.
  PrepareFile("user/ok.zbo", Form ? Form->Game.GameState.StageTable[size_t(1 + Pick(StageCount))] : RandomStage());
  PrepareFile("user/with8.zbo", RandomStage());
  PrepareFile("user/日本語.zbo", RandomStage());
  PrepareFile("user/sub/deep.zbo", RandomStage() + "\r\n");
  PrepareFile("user/eof.zbo", RandomStage() + "\x1a" + "junk");
  PrepareFile("user/bad.zbo", "12345");
  // 215 digits and a letter fill the 18 by 12 cells of a stage, so the length alone does not give
  // the file away.
  PrepareFile("user/letters.zbo", std::string(215, '0') + "x");
  PrepareFile("user/empty.zbo", "");
}

// Mostly short waits, now and then up to 400 steps so that longer animations can run out. The
// count is set, not added to, and may be 0.
void TMonkey::Ticks() {
  int r = Pick(100);
  if (r < 50) ticks_ = Pick(4);
  else if (r < 90) ticks_ = 1 + Pick(30);
  else ticks_ = 1 + Pick(400);
}

void TMonkey::Click(int x, int y) {
  static const char* const buttons[] = {"left", "left", "left", "right", "middle"};
  Emit("move " + std::to_string(x) + " " + std::to_string(y));
  if (Chance(30)) Emit("tick");
  const std::string press = "press " + std::to_string(x) + " " + std::to_string(y) + " " + buttons[Pick(5)];
  Emit(press);
  // A double press is left out while a box or dialog is open. DecideDialog depends on this: it
  // adds its own double press after checking the target, and expects the plain press to be the
  // last line in the queue.
  if (Chance(8) && Application && Application->OpenBoxText().empty() && !Application->DialogOpen())
    Emit(press + " double");
}

void TMonkey::Wheel() {
  static const int notches[] = {1, -1, 1, -1, 3, -3, 10, -10};
  Emit("wheel " + std::to_string(notches[Pick(int(std::size(notches)))]));
}

void TMonkey::RandomKey() {
  // Three quarters are keys the game knows, a fifth any code below 256, and the rest any 16-bit
  // code.
  int key;
  int r = Pick(100);
  if (r < 75) key = KnownKeys[Pick(int(std::size(KnownKeys)))];
  else if (r < 95) key = Pick(256);
  else key = Pick(65536);
  std::string line = "key " + std::to_string(key);
  // Esc ends the game: rarely, so that play gets somewhere between.
  if (key == 27 && !Application->DialogOpen() && Application->OpenBoxText().empty() && !Chance(3)) line = "key 40";
  if (Chance(15)) line += " alt";
  if (Chance(15)) line += " shift";
  if (Chance(15)) line += " ctrl";
  Emit(line);
}

void TMonkey::Decide() {
  // Must come first: after the end of the program nothing below may read Application or Form. The
  // first round, next, reads no Application either and just sets up the files.
  if (ended_) {
    Emit("start");
    return;
  }
  if (!started_) {
    started_ = true;
    if (!Chance(5)) Emit("mkdir user");
    PrepareFiles();
    return;
  }
  if (focusOff_ && Chance(30)) {
    Emit("focus on");
    focusOff_ = false;
    return;
  }
  // A box can be open on top of the dialog, and then the box is dealt with first.
  if (Application->DialogOpen() && Application->OpenBoxText().empty()) return DecideDialog();
  if (!Application->OpenBoxText().empty()) return DecideBox();

  const TGameState& gs = Form->Game.GameState;
  // One draw out of 1000 against rising limits, so each branch's share is the distance to the
  // limit before it: 250 idle, 370 presses, 100 mouse moves, 180 keys, and small shares for the
  // disturbances below.
  int r = Pick(1000);
  if (r < 250) return Ticks();
  if (r < 620) {
    if (gs.Scene == scPlay || gs.Scene == scEditor) DecidePlay();
    else if (gs.Scene == scTitle && Chance(70)) {
      // Towards the last stage when it is open: left from stage 1 wraps to it.
      TSpot s = TitleSpots[Pick(int(std::size(TitleSpots)))];
      // With StageReached at 5, stage 1 is left through the left arrow half of the time, and once
      // stage 5 shows, START is pressed in at least 70 of 100 cases.
      if (gs.StageReached > 1 && gs.Stage == 1 && Chance(50)) s = TitleSpots[3];
      if (gs.StageReached > 1 && gs.Stage == gs.StageReached && Chance(70)) s = TitleSpots[0];
      Click(s.x, s.y);
    } else if ((gs.Scene == scEndingMessages || gs.Scene == scEndingBanner) && Chance(60)) Click(EndingNextSpot.x, EndingNextSpot.y);
    else Click(Pick(660) - 10, Pick(500) - 10);
    if (Chance(50)) Ticks();
    return;
  }
  if (r < 720) {
    // Runs from -10 to 649 and -10 to 489, so some positions lie just outside the window.
    Emit("move " + std::to_string(Pick(660) - 10) + " " + std::to_string(Pick(500) - 10));
    if (Chance(20)) Wheel();
    return Ticks();
  }
  if (r < 900) {
    // The keys of the editor's history, its clipboard and the title, as a
    // player types them.
    int k = Pick(12);
    if (k == 10) Emit("key 67 ctrl");
    else if (k == 11) Paste();
    else if (k == 0) Emit("key 90 ctrl");
    else if (k == 1) Emit("key 89 ctrl");
    else if (k == 2) Emit("key 90 ctrl shift");
    else if (k == 3) Emit("key 40 alt");
    else if (k == 4) Emit(std::string("key ") + (Chance(50) ? "37" : "39"));
    else RandomKey();
    return Ticks();
  }
  if (r < 925) {
    static const int lags[] = {16, 16, 16, 17, 33, 0, 1, 50, 100, 250, 1000};
    lag_ = lags[Pick(int(std::size(lags)))];
    Emit("lag " + std::to_string(lag_));
    return;
  }
  if (r < 940) {
    Emit("focus off");
    focusOff_ = true;
    return;
  }
  if (r < 950) {
    Emit("lose " + std::to_string(1 + Pick(60)));
    return Ticks();
  }
  if (r < 953) {
    // The window closed, or Esc: the game ends and is started again.
    Emit(Chance(50) ? "stop" : "key esc");
    return;
  }
  if (r < 960) return PrepareFiles();
  if (r < 980) {
    // Nudge: a player who got far already, so the last stages and the
    // ending come within reach of random play.
    Emit("set StageReached " + std::to_string(Chance(50) ? StageCount : 1 + Pick(StageCount)));
    return;
  }
  // If the scene or outcome does not fit, the draw falls through to idle steps. Just Outcome is
  // set: CheckState goes on comparing TargetsLeft with the board exactly.
  if (r < 995 && gs.Scene == scPlay && gs.Stage >= 1 && gs.Play.Outcome == ocPlaying) {
    // Nudge: the stage counts as cleared, so the next arrow (and after the
    // last stage the ending) is reached by the real press that follows.
    Emit("set Outcome ocCleared");
    return;
  }
  Ticks();
}

// Serves both play and editor. The single draw r is tested against rising limits, so a branch
// whose other conditions fail passes its share on to the plain grid click at the end.
void TMonkey::DecidePlay() {
  const TGameState& gs = Form->Game.GameState;
  const bool editor = gs.Scene == scEditor;
  int r = Pick(100);
  if (!editor && gs.Play.Outcome == ocCleared && r < 60) return Click(PlaySpots[2].x, PlaySpots[2].y);
  if (r < 15) {
    TSpot s = editor ? EditorSpots[Pick(5)] : PlaySpots[Pick(4)];
    return Click(s.x + Pick(9) - 4, s.y + Pick(9) - 4);
  }
  if (!editor && r < 75 && gs.Play.Board.size() == size_t(BoardSize)) {
    // An arrow of the board.
    std::vector<int> arrows;
    for (int i = 0; i < BoardSize; ++i)
      if (gs.Play.Board[size_t(i)] >= '2' && gs.Play.Board[size_t(i)] <= '5') arrows.push_back(i);
    if (!arrows.empty()) {
      int i = arrows[size_t(Pick(int(arrows.size())))];
      // Turns the cell index into column and row, then picks a point 4 to 27 pixels into the
      // 32-pixel cell, clear of its edges.
      return Click((i % BoardCols) * 32 + 4 + Pick(24), (i / BoardCols) * 32 + 4 + Pick(24));
    }
  }
  if (editor && r < 50 && Chance(30)) {
    // Drag painting: Space, a few moves, Space.
    int x = 32 + Pick(18 * 32), y = 32 + Pick(12 * 32);
    Emit("move " + std::to_string(x) + " " + std::to_string(y));
    Emit("tick");
    Emit("key space");
    for (int i = Pick(6); i > 0; --i) {
      // Each move goes up to 48 pixels either way, so it may stay in the cell or skip one.
      // Clamping keeps the drag inside the window.
      x = std::clamp(x + Pick(97) - 48, 0, 639);
      y = std::clamp(y + Pick(97) - 48, 0, 479);
      Emit("move " + std::to_string(x) + " " + std::to_string(y));
      Emit("tick");
    }
    // One time in five the closing Space is left out, so the next decisions run with the drag
    // still on.
    if (Chance(80)) Emit("key space");
    return;
  }
  // A grid cell.
  Click(32 + Pick(18 * 32), 32 + Pick(12 * 32));
}

// Answers a box by every route: the script's answer line, keys, and presses around the middle of
// the window. The rest waits, moves, switches the focus or, rarely, stops the program with the box
// still open.
void TMonkey::DecideBox() {
  int r = Pick(100);
  if (r < 25) {
    static const char* const answers[] = {"yes", "no", "ok"};
    Emit(std::string("answer ") + answers[Pick(3)]);
  } else if (r < 50) {
    static const int keys[] = {13, 27, 32, 'Y', 'N', 37, 39, 9};
    Emit("key " + std::to_string(keys[Pick(8)]) + (Chance(10) ? " alt" : ""));
  } else if (r < 70) {
    Click(200 + Pick(240), 170 + Pick(140));
  } else if (r < 78) {
    Emit("move " + std::to_string(Pick(640)) + " " + std::to_string(Pick(480)));
  } else if (r < 93) {
    Ticks();
  } else if (r < 96) {
    Emit(focusOff_ ? "focus on" : "focus off");
    focusOff_ = !focusOff_;
  } else if (r < 99) {
    RandomKey();
  } else {
    Emit("stop");
  }
}

// Saving is real here, so Enter, the OK button, a double press on a file and a "dialog" line are
// each emitted only after the resulting path has been checked.
void TMonkey::DecideDialog() {
  const TFileDialogModel& model = *Application->OpenDialogModel();
  const fs::path folder = model.Folder();
  if (!InsideFolder(folder, sandbox_) && folder != sandbox_) {
    // Navigated out of the sandbox: only ways back that write nothing.
    int r = Pick(4);
    if (r == 0) Emit("dialog cancel");
    else if (r == 1) Emit("key 27");
    else Emit("dialog " + (program_ / "user").string());
    return;
  }
  // Where OK would write: the name in the field, joined to the folder.
  auto target = [&](const std::string& name) {
    fs::path p = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    return p.lexically_normal();
  };
  // Checks the path both as typed and with .zbo added, since either may be the one written:
  // "pass.dat" and "pass.dat.zbo" are both refused.
  auto submitSafe = [&](const std::string& name) {
    if (name.empty()) return true;  // opens the highlighted folder, or stays
    fs::path p = target(name);
    std::error_code ec;
    if (fs::is_directory(p, ec)) return true;
    fs::path withExt = p;
    withExt += ".zbo";
    return SafeTarget(p) && SafeTarget(withExt);
  };
  const std::string name = TypedNames[Pick(int(std::size(TypedNames)))];
  // A view of its own, used for nothing but the layout: it tells where rows and buttons are, so
  // presses can aim at them.
  TFileDialogView view(text_);
  // Rows that really hold an entry: with 10 entries and Top at 8 there are 2. This keeps model.Top
  // + r inside the list below.
  const int shown = std::max(0, std::min<int>(TFileDialogView::VisibleRows, int(model.Entries().size()) - model.Top));
  int r = Pick(100);
  if (r < 20) {
    Emit("type " + Escaped(name));
  } else if (r < 28) {
    // The name field's editing keys.
    static const char* const edits[] = {"key 8", "key 46", "key 36", "key 35", "key 37", "key 39",
                                        "key 37 shift", "key 39 shift", "key 36 shift", "key 65 ctrl"};
    Emit(edits[Pick(int(std::size(edits)))]);
  } else if (r < 36) {
    if (Chance(30)) Wheel();
    else Emit(std::string("key ") + (Chance(50) ? "38" : "40"));
  } else if (r < 48) {
    // Backspace takes the place of an Enter that would write to a refused path, and shortens the
    // name for the next try.
    if (submitSafe(model.Name)) Emit("key 13");
    else Emit("key 8");
  } else if (r < 62) {
    if (shown > 0 && Chance(70)) {
      const int r = Pick(shown);
      TBoxRect row = view.RowRect(r);
      Click(row.x + 4 + Pick(std::max(1, row.w - 8)), row.y + row.h / 2);
      // A double-click enters a folder or takes a file (saving over it).
      const TDialogEntry& entry = model.Entries()[size_t(model.Top + r)];
      if (Chance(25) && (entry.Folder || SafeTarget(folder / entry.Name)))
        Emit(queue_.back() + " double");
    } else if (Chance(50)) {
      TBoxRect b = submitSafe(model.Name) ? view.OkButton() : view.CancelButton();
      Click(b.x + b.w / 2, b.y + b.h / 2);
    } else {
      TBoxRect p = view.Panel();
      Click(p.x + Pick(p.w), p.y + Pick(p.h));
    }
  } else if (r < 80) {
    std::string answer = Chance(15) ? (program_ / "user" / name).string() : name;
    // Inside the sandbox but not in the user folder: CheckFiles accepts a file there because the
    // save dialog was pointed at it.
    if (Chance(5)) answer = (sandbox_ / "elsewhere.zbo").string();
    std::string trimmed = answer;
    // Trimmed before the check, so the name judged is the very name sent. A string of blanks
    // becomes empty here, and the second erase then starts at 0, which is harmless.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    // A file really called "cancel" could not be told from the command, so it is never sent as a
    // name.
    if (!trimmed.empty() && trimmed != "cancel" && submitSafe(trimmed)) Emit("dialog " + trimmed);
    else Emit("dialog cancel");
  } else if (r < 86) {
    Emit("dialog cancel");
  } else if (r < 90) {
    Emit("key 27");
  } else if (r < 94) {
    Emit(focusOff_ ? "focus on" : "focus off");
    focusOff_ = !focusOff_;
  } else if (r < 98) {
    // A random key, but never an Enter that would write where it may not.
    int key = KnownKeys[Pick(int(std::size(KnownKeys)))];
    if (key == 13 && !submitSafe(model.Name)) key = 8;
    Emit("key " + std::to_string(key) + (Chance(20) ? " alt" : "") + (Chance(20) ? " ctrl" : ""));
  } else {
    Emit("tick");
  }
}
