/*
 * Feeds a script to the game as its input. The backend asks Next for events, and Next reads lines
 * until one yields an event, a tick is due or the run must end. RunLine looks the first word up in
 * the Commands table and calls its method, which either fills the event and returns true or acts
 * at once and returns false. Clock time moves in StartTick, once per pending tick. Fail stops the
 * script and keeps the first exit code. Between two runs of the program, StartFollows and
 * RunUntilStart read on, and Resume lets the next run take events.
 */
#include "tools/replay/script.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/form1.h"
#include "platform/errors.h"
#include "platform/file_dialog_view.h"
#include "platform/translation.h"
#include "platform/headless/headless_backend.h"
#include "tools/replay/fields.h"

namespace {

// Runs of spaces and tabs count as one gap, and quotes have no meaning. A blank line gives no
// words.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The rest of the line after the first n words, trimmed.
std::string RestAfter(const std::string& line, int n) {
  size_t pos = 0;
  // Each round steps over one gap and one word, leaving pos just behind the word. For "set
  // EditName  my stage" and n = 2 the result is "my stage": spaces inside the rest survive, which
  // joining the words again would lose. A line with fewer words gives "".
  for (int i = 0; i < n; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  size_t start = line.find_first_not_of(" \t", pos);
  if (start == std::string::npos) return "";
  size_t end = line.find_last_not_of(" \t\r");
  return line.substr(start, end - start + 1);
}

// The whole text must be a decimal number, with a sign allowed. out may be overwritten even when
// the result is false, so it counts only after true.
bool ParseNumber(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == '\0';
}

// \r \n \t \\ and \xHH in a file's text.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == 'x' && i + 2 < s.size()) {
      // \x41 is 65, the letter A. The two digits are then skipped so they are not copied as text.
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

// The driver's resident memory in KiB, as the kernel counts it; "?" where
// it cannot be read.
std::string ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) {
      std::istringstream fields(line.substr(6));
      long kib = 0;
      if (fields >> kib) return std::to_string(kib);
    }
  return "?";
}

}  // namespace

// Backend and ProgramDir must be set before lines run, and Application and Form before Next is
// called for a run.
TReplayScript::TReplayScript(std::vector<std::string> lines, std::string outputDir)
    : lines_(std::move(lines)), outputDir_(std::move(outputDir)) {}

// Reports the line and stops the script, but does not leave the calling command, which must return
// by itself. Next then sees stopped_ and ends the run. Code 1 is a failed expectation and 2 any
// other error. The first one stands.
void TReplayScript::Fail(int code, const std::string& message) {
  std::fprintf(stderr, "line %d: %s\n", lineNo_, message.c_str());
  std::fflush(stderr);
  if (exitCode_ == 0) exitCode_ = code;
  stopped_ = true;
}

// Begins one tick, before the game runs its step. The screen state is passed on before the count
// goes down, so "lose 2" covers two ticks and the third has the screen back. The wave list is
// emptied so that Sound tells of this tick alone.
void TReplayScript::StartTick() {
  clock_ += uint32_t(lag_);
  Backend->SetMilliseconds(clock_);
  Backend->SetScreenLost(lostTicks_ > 0);
  if (lostTicks_ > 0) --lostTicks_;
  Backend->PlayedWaves.clear();
}

// Called once a new form exists and before it runs. stopped_ is left alone, so a script that
// failed or ran out does not come back to life.
void TReplayScript::Resume() { quitting_ = false; }

// Asks MoreLines for one line when those at hand are used up. Without that callback the script
// ends with its last line. Adding a line can move the stored strings, so references into lines_
// must be taken after this call.
bool TReplayScript::HaveLine() {
  if (next_ < lines_.size()) return true;
  std::string line;
  if (!MoreLines || !MoreLines(line)) return false;
  lines_.push_back(std::move(line));
  return true;
}

// Tells whether a program that ended without stop is to be started again. Blank and comment lines
// are passed over, but the first line with a word stays unread, for RunUntilStart to take.
bool TReplayScript::StartFollows() {
  if (stopped_) return false;
  while (HaveLine()) {
    auto w = Words(lines_[next_].substr(0, lines_[next_].find('#')));
    if (!w.empty()) return w[0] == "start";
    lineNo_ = int(++next_);
  }
  return false;
}

// Reads up to and including start. No program exists meanwhile, so the commands let through are
// those that work on files alone. The result is false when the script ends or a line fails, and
// the caller then leaves with the exit code.
bool TReplayScript::RunUntilStart() {
  while (HaveLine() && !stopped_) {
    lineNo_ = int(++next_);
    std::string line = lines_[next_ - 1].substr(0, lines_[next_ - 1].find('#'));
    auto w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "start") return true;
    if (w[0] != "file" && w[0] != "mkdir" && w[0] != "filelimit") {
      Fail(2, "only file, mkdir and filelimit may stand between stop and start");
      return false;
    }
    TInputEvent unused;
    // The commands allowed here make no event, so neither the result nor the event is looked at.
    RunLine(line, unused);
  }
  // Reached when the lines ran out. A command that failed has already reported its own error.
  if (!stopped_) Fail(2, "stop without start");
  return false;
}

// Without wait, false means an idle step with the clock moved on, and the end of the run comes as
// a quit event. With wait, false means that no more input will come.
bool TReplayScript::Next(TInputEvent& event, bool wait) {
  for (;;) {
    if (stopped_ || quitting_) {
      if (wait) return false;
      event = TInputEvent{};
      event.Kind = TInputEvent::evQuit;
      return true;
    }
    // Ticks are used up before another line is read: after "tick 3" the clock moves three times,
    // and then the next command runs. Lines that make no event take no time at all.
    if (pendingTicks_ > 0) {
      --pendingTicks_;
      StartTick();
      // While something modal waits (a file dialog, or no timer), time
      // passes without frames.
      if (wait) continue;
      return false;
    }
    if (!HaveLine()) {
      // Running out of lines ends the run as a failure does, but leaves the exit code as it is.
      stopped_ = true;
      continue;
    }
    lineNo_ = int(++next_);
    const std::string& line = lines_[next_ - 1];
    if (RunLine(line, event)) return true;
  }
}

// Values that live in the application, the backend or the form are tried first, then the game
// state's fields. found turns false for an unknown name alone: a closed dialog is a known name
// with an empty value.
std::string TReplayScript::FieldValue(const std::string& name, bool& found) {
  found = true;
  if (name == "Sound") {
    // The sound started in the last tick, by its index in the wave list.
    int32_t index = -1;
    // The last wave of the tick counts when several were started. It is looked up by its handle,
    // and -1 remains when nothing played, which is shown as "none".
    if (!Backend->PlayedWaves.empty())
      for (size_t i = 0; i < Form->DXWaveList1.Items.size(); ++i)
        if (Form->DXWaveList1.Items[i].Handle() == Backend->PlayedWaves.back()) index = int32_t(i);
    return ShowValue(TValueKind::SoundIndex, index);
  }
  if (name == "Box") return Application->OpenBoxText();
  if (name == "Dialog") {
    // The open file dialog's texts as drawn: title, labels, filter, buttons.
    const TFileDialogModel* model = Application->OpenDialogModel();
    if (!model) return {};
    std::string texts;
    for (const auto& room : TFileDialogView(Application->Text()).TextRooms(model->Saving(), model->Filter().Description))
      texts += (texts.empty() ? "" : " | ") + room.Text;
    return texts;
  }
  if (name == "TextLanguage") return Language();
  if (name == "Memory") return ResidentKiB();
  if (name == "Clipboard") return Backend->Clipboard;
  if (name == "Music") return Backend->MusicIsPlaying ? "playing" : "stopped";
  if (name == "FrameRate") return std::to_string(Form->DXTimer1.FrameRate());
  if (name == "LagCount") return std::to_string(Form->DXTimer1.LagCount());
  if (name == "SearchBoards") return std::to_string(Form->Game.Search.Limits.MaxBoards);
  auto value = GetField(Form->Game.GameState, name);
  found = value.has_value();
  return value.value_or("");
}

// ---- The commands ----

namespace {

// The key names of `key`, besides the digits, the letters and a number.
const std::pair<const char*, uint16_t> KeyNames[] = {
    {"esc", VK_ESCAPE},   {"enter", VK_RETURN}, {"space", VK_SPACE}, {"down", VK_DOWN},
    {"up", VK_UP},        {"left", VK_LEFT},    {"right", VK_RIGHT}, {"home", VK_HOME},
    {"end", VK_END},      {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"f1", VK_F1},
    {"f2", VK_F2},        {"f5", VK_F5},        {"f6", VK_F6},       {"tab", VK_TAB},
    {"minus", VK_OEM_MINUS}, {"plus", VK_OEM_PLUS},
};

// Tried in order: a known name, one digit, one lower-case letter, a number. So "5" is the digit
// key, whose code is 53, while "05" is key code 5. Digit and letter keys have the codes of their
// ASCII characters, upper case for letters, so "a" gives 65.
bool KeyCode(const std::string& name, uint16_t& key) {
  for (const auto& [known, code] : KeyNames)
    if (name == known) return key = code, true;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return key = uint16_t(name[0]), true;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return key = uint16_t(name[0] - 'a' + 'A'), true;
  long n = 0;
  if (ParseNumber(name, n) && n >= 0 && n <= 65535) return key = uint16_t(n), true;
  return false;
}

}  // namespace

// One table serves the lookup in RunLine, the usage errors and the printed list. expect and
// expectin share a method, as do file and mkdir, and tell themselves apart by the first word.
// start has no method, because it is handled between runs: while the program runs it is an unknown
// command.
const std::vector<TReplayScript::TCommand>& TReplayScript::Commands() {
  static const std::vector<TCommand> commands = {
      {"lag", "lag MS", "frame time of the next ticks", &TReplayScript::Lag},
      {"tick", "tick [N]", "run N idle steps (1 by default)", &TReplayScript::Tick},
      {"move", "move X Y", "the pointer moves there", &TReplayScript::Move},
      {"press", "press X Y [left|right|middle] [double]",
       "a mouse press; double is the second press of a double-click", &TReplayScript::Press},
      {"wheel", "wheel N", "the wheel turned N notches, up (away from the player) above 0", &TReplayScript::Wheel},
      {"key", "key NAME [alt] [shift] [ctrl]",
       "esc enter space tab up down left right home end backspace delete f1 f2 f5 f6 minus plus, 0..9, a..z or a key code",
       &TReplayScript::Key},
      {"pad", "pad BUTTON", "a game controller's button: a b x y back start lb rb up down left right",
       &TReplayScript::Pad},
      {"type", "type TEXT", "text typed into the open file dialog's name field (UTF-8; \\\\, \\xHH)",
       &TReplayScript::Type},
      {"answer", "answer yes|no|ok", "answer the open box", &TReplayScript::Answer},
      {"dialog", "dialog PATH|cancel", "answer the open file dialog", &TReplayScript::Dialog},
      {"focus", "focus on|off", "the application active or not", &TReplayScript::Focus},
      {"clipboard", "clipboard [TEXT]",
       "the clipboard holds TEXT (\\r, \\n, \\xHH), or nothing; key v ctrl pastes it; print Clipboard shows it",
       &TReplayScript::Clipboard},
      {"open", "open FILE|CODE|LINK", "the program is asked to open a stage, as by `muruka2 FILE|CODE` (# as \\x23)",
       &TReplayScript::Open},
      {"lose", "lose N", "the screen lost for N ticks", &TReplayScript::Lose},
      {"set", "set FIELD VALUE", "a GameState field by name, or SearchBoards (the solver searches' board limit)",
       &TReplayScript::Set},
      {"jobs", "jobs hold|run", "background work waits from now on, or runs at once again", &TReplayScript::Jobs},
      {"print", "print FIELD...", "the fields' values, one line", &TReplayScript::Print},
      {"expect", "expect FIELD VALUE", "the field holds the value (${DIR}: the program folder)",
       &TReplayScript::Expect},
      {"expectin", "expectin FIELD TEXT", "the field's value holds the text", &TReplayScript::Expect},
      {"shot", "shot FILE.png", "the last presented frame", &TReplayScript::Shot},
      {"file", "file NAME TEXT", "a file in the program folder (\\r, \\n, \\xHH)", &TReplayScript::File},
      {"mkdir", "mkdir NAME", "a folder in the program folder", &TReplayScript::File},
      {"filelimit", "filelimit BYTES|off", "no file may grow past BYTES: writes fail as on a full disk",
       &TReplayScript::FileLimit},
      {"stop", "stop", "end the program normally; the lines up to start run with none", &TReplayScript::Stop},
      {"start", "start", "start the program again after stop, or after it ended by itself", nullptr},
  };
  return commands;
}

std::string TReplayScript::CommandSyntax() {
  std::string text;
  for (const TCommand& c : Commands()) {
    std::string syntax = c.Syntax;
    // Pads the syntax to 40 columns so the meanings line up. One longer than 38 characters still
    // gets two spaces: 45 characters become 47.
    syntax.resize(std::max<size_t>(syntax.size() + 2, 40), ' ');
    text += syntax + c.Meaning + "\n";
  }
  return text;
}

// True means the event is filled and must be handed over. False means the line is done, was blank
// or failed, and stopped_ tells a failure apart.
bool TReplayScript::RunLine(const std::string& rawLine, TInputEvent& event) {
  // The comment is cut off before any escape is read, so a # written as \x23 survives. Without a #
  // the whole line is taken.
  const std::string line = rawLine.substr(0, rawLine.find('#'));
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return false;
  // Next passes the same event for line after line, so what an earlier command left in it is
  // cleared.
  event = TInputEvent{};
  for (const TCommand& c : Commands()) {
    if (words[0] != c.Name || !c.Run) continue;
    // Set before the call, as Usage takes the syntax text from it.
    command_ = &c;
    return (this->*c.Run)({line, words}, event);
  }
  Fail(2, "unknown command: " + words[0]);
  return false;
}

// Returns false so that a command can report and leave in one statement.
bool TReplayScript::Usage() {
  Fail(2, std::string("usage: ") + command_->Syntax);
  return false;
}

// Stays in force for later ticks until the next lag. With 0, ticks pass while the clock stands
// still.
bool TReplayScript::Lag(const TLine& l, TInputEvent&) {
  long a = 0;
  if (l.Words.size() != 2 || !ParseNumber(l.Words[1], a) || a < 0) return Usage();
  lag_ = int(a);
  return false;
}

// Sets the count and leaves the waiting to Next. No ticks are left over when a line is read, so
// none are lost by the assignment. "tick 0" has no effect.
bool TReplayScript::Tick(const TLine& l, TInputEvent&) {
  long a = 1;
  if (l.Words.size() > 2 || (l.Words.size() == 2 && (!ParseNumber(l.Words[1], a) || a < 0))) return Usage();
  pendingTicks_ = int(a);
  return false;
}

bool TReplayScript::Move(const TLine& l, TInputEvent& event) {
  long x = 0, y = 0;
  if (l.Words.size() != 3 || !ParseNumber(l.Words[1], x) || !ParseNumber(l.Words[2], y)) return Usage();
  event.Kind = TInputEvent::evMouseMove;
  event.X = int(x);
  event.Y = int(y);
  return true;
}

bool TReplayScript::Press(const TLine& l, TInputEvent& event) {
  const auto& w = l.Words;
  long x = 0, y = 0;
  if (w.size() < 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Usage();
  event.Kind = TInputEvent::evMouseDown;
  event.X = int(x);
  event.Y = int(y);
  size_t next = 3;
  std::string button = "left";
  // The button may be left out: in "press 10 20 double" the third argument is not taken for a
  // button, which stays left. Given both, the button comes first.
  if (w.size() > next && w[next] != "double") button = w[next++];
  if (button == "left") event.Button = mbLeft;
  else if (button == "right") event.Button = mbRight;
  else if (button == "middle") event.Button = mbMiddle;
  else return Fail(2, "unknown button: " + button), false;
  if (w.size() > next && w[next] == "double") {
    event.Clicks = 2;
    ++next;
  }
  // A word left over here, such as a button after double, is an error.
  if (w.size() > next) return Usage();
  return true;
}

bool TReplayScript::Wheel(const TLine& l, TInputEvent& event) {
  long n = 0;
  if (l.Words.size() != 2 || !ParseNumber(l.Words[1], n) || n == 0) return Usage();
  event.Kind = TInputEvent::evMouseWheel;
  event.Wheel = int(n);
  return true;
}

// Modifiers may come in any order. One event for the key going down is made.
bool TReplayScript::Key(const TLine& l, TInputEvent& event) {
  const auto& w = l.Words;
  if (w.size() < 2) return Usage();
  if (!KeyCode(w[1], event.Key)) return Fail(2, "unknown key: " + w[1]), false;
  for (size_t i = 2; i < w.size(); ++i) {
    if (w[i] == "alt") event.Shift.Alt = true;
    else if (w[i] == "shift") event.Shift.Shift = true;
    else if (w[i] == "ctrl") event.Shift.Ctrl = true;
    else return Fail(2, "unknown modifier: " + w[i]), false;
  }
  event.Kind = TInputEvent::evKeyDown;
  return true;
}

bool TReplayScript::Pad(const TLine& l, TInputEvent& event) {
  static const std::pair<const char*, TPadButton> names[] = {
      {"a", pbA},   {"b", pbB},       {"x", pbX},    {"y", pbY},    {"back", pbBack},  {"start", pbStart},
      {"lb", pbLeftShoulder}, {"rb", pbRightShoulder}, {"up", pbUp}, {"down", pbDown}, {"left", pbLeft},
      {"right", pbRight},
  };
  if (l.Words.size() != 2) return Usage();
  for (const auto& [name, button] : names)
    if (l.Words[1] == name) {
      event.Kind = TInputEvent::evPadDown;
      event.Pad = button;
      return true;
    }
  return Fail(2, "unknown pad button: " + l.Words[1]), false;
}

// Works on the raw line to keep inner spaces. Spaces at the ends are trimmed before escapes are
// read, so \x20 can put one there.
bool TReplayScript::Type(const TLine& l, TInputEvent& event) {
  // As the window system hands typed text over.
  std::string text = Unescape(RestAfter(l.Text, 1));
  if (text.empty()) return Usage();
  if (!Application->DialogOpen()) return Fail(2, "type: no file dialog is open"), false;
  event.Kind = TInputEvent::evTextInput;
  event.Text = text;
  return true;
}

bool TReplayScript::Answer(const TLine& l, TInputEvent& event) {
  const auto& w = l.Words;
  if (w.size() != 2 || (w[1] != "yes" && w[1] != "no" && w[1] != "ok")) return Usage();
  // An open box is known by its text. Answering without one is an error, so a script that is out
  // of step with the game stops here.
  if (Application->OpenBoxText().empty()) return Fail(2, "answer: no box is open"), false;
  event.Kind = TInputEvent::evBoxAnswer;
  event.Text = w[1];
  return true;
}

// The path is the rest of the line, so it may hold spaces, and backslashes in it are not escapes.
// The word cancel alone closes the dialog without a path.
bool TReplayScript::Dialog(const TLine& l, TInputEvent& event) {
  std::string path = RestAfter(l.Text, 1);
  if (path.empty()) return Usage();
  if (!Application->DialogOpen()) return Fail(2, "dialog: no file dialog is open"), false;
  event.Kind = TInputEvent::evDialogAnswer;
  if (path == "cancel") event.Cancel = true;
  else event.Text = path;
  return true;
}

bool TReplayScript::Focus(const TLine& l, TInputEvent& event) {
  const auto& w = l.Words;
  if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Usage();
  event.Kind = w[1] == "on" ? TInputEvent::evActivate : TInputEvent::evDeactivate;
  return true;
}

// Takes effect at once, without an event. With no text the clipboard becomes empty.
bool TReplayScript::Clipboard(const TLine& l, TInputEvent&) {
  Backend->Clipboard = Unescape(RestAfter(l.Text, 1));
  return false;
}

bool TReplayScript::Open(const TLine& l, TInputEvent& event) {
  // '#' starts a comment: a link's is written \x23.
  std::string what = Unescape(RestAfter(l.Text, 1));
  if (what.empty()) return Usage();
  event.Kind = TInputEvent::evOpen;
  event.Text = what;
  return true;
}

// Counted down by StartTick, from the next tick on. A new number replaces what was left, so "lose
// 0" brings the screen back.
bool TReplayScript::Lose(const TLine& l, TInputEvent&) {
  long n = 0;
  if (l.Words.size() != 2 || !ParseNumber(l.Words[1], n) || n < 0) return Usage();
  lostTicks_ = int(n);
  return false;
}

bool TReplayScript::Set(const TLine& l, TInputEvent&) {
  const auto& w = l.Words;
  if (w.size() < 2) return Usage();
  if (w[1] == "SearchBoards") {
    // The solver searches' board limit: a small one makes them give up.
    long n = 0;
    if (w.size() != 3 || !ParseNumber(w[2], n) || n < 0) return Fail(2, "usage: set SearchBoards N"), false;
    Form->Game.Search.Limits.MaxBoards = n;
    return false;
  }
  // The value is the raw rest of the line, so text fields keep their inner spaces, and a missing
  // value is passed on as empty text. The field changes at once, with no tick in between.
  std::string error = SetField(Form->Game.GameState, w[1], RestAfter(l.Text, 2));
  if (!error.empty()) Fail(2, "set: " + error);
  return false;
}

bool TReplayScript::Jobs(const TLine& l, TInputEvent&) {
  // Background work held back, to see what the game shows meanwhile; `run`
  // ends what was held and runs later work at once again.
  const auto& w = l.Words;
  if (w.size() != 2 || (w[1] != "hold" && w[1] != "run")) return Usage();
  Backend->HoldJobs = w[1] == "hold";
  // The hold is already off while the held jobs run.
  if (!Backend->HoldJobs) Backend->RunHeldJobs();
  return false;
}

// The line is put together first, so an unknown name prints no part of it.
bool TReplayScript::Print(const TLine& l, TInputEvent&) {
  std::string out;
  for (size_t i = 1; i < l.Words.size(); ++i) {
    bool found;
    std::string value = FieldValue(l.Words[i], found);
    if (!found) return Fail(2, "no such field: " + l.Words[i]), false;
    out += (i > 1 ? " " : "") + l.Words[i] + "=" + value;
  }
  std::printf("%s\n", out.c_str());
  // Flushed at once, so output keeps its place among the messages on stderr when both go to one
  // file.
  std::fflush(stdout);
  return false;
}

// Leaving out the text expects an empty value: "expect Box" holds when no box is open. expectin
// without a text holds for any value.
bool TReplayScript::Expect(const TLine& l, TInputEvent&) {
  const auto& w = l.Words;
  const bool exact = w[0] == "expect";
  if (w.size() < 2) return Usage();
  bool found;
  std::string actual = FieldValue(w[1], found);
  if (!found) return Fail(2, "no such field: " + w[1]), false;
  std::string expected = RestAfter(l.Text, 2);
  // ${DIR} stands for the program's folder, which differs per run.
  for (size_t at; (at = expected.find("${DIR}")) != std::string::npos;) expected.replace(at, 6, ProgramDir);
  // A scene, outcome or sound may be written by its name or its number.
  if (exact) expected = ShownForm(w[1], expected);
  // expectin: the value holds the text (for messages worded by the system).
  bool held = exact ? actual == expected : actual.find(expected) != std::string::npos;
  if (!held) {
    // The values go to stdout, and Fail adds the short message on stderr and sets code 1.
    std::printf("line %d: %s expected %s, got %s\n", lineNo_, w[1].c_str(), expected.c_str(), actual.c_str());
    std::fflush(stdout);
    Fail(1, w[1] + " mismatch");
  }
  return false;
}

bool TReplayScript::Shot(const TLine& l, TInputEvent&) {
  if (l.Words.size() != 2) return Usage();
  std::filesystem::path path(l.Words[1]);
  // Relative names go to the folder the driver was called from. The current folder will not do, as
  // it is changed before each start of the program.
  if (path.is_relative()) path = std::filesystem::path(outputDir_) / path;
  try {
    THeadlessBackend::WritePng(Form->DXDraw1.LastPresented(), path.string());
  } catch (const std::exception& e) {
    Fail(2, std::string("shot: ") + e.what());
  }
  return false;
}

// Needs no running program, which is why it may stand between stop and start.
bool TReplayScript::File(const TLine& l, TInputEvent&) {
  const auto& w = l.Words;
  if (w.size() < 2) return Usage();
  std::filesystem::path path = std::filesystem::path(ProgramDir) / w[1];
  if (w[0] == "mkdir") {
    std::error_code ec;
    // Parent folders are made as needed, and a folder that is already there is no error.
    std::filesystem::create_directories(path, ec);
    if (ec) Fail(2, "mkdir: " + ec.message());
    return false;
  }
  // An existing file is replaced. Binary mode keeps \r and \n just as written, and without TEXT
  // the file is empty.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Unescape(RestAfter(l.Text, 2));
  if (!out) Fail(2, "file: cannot write " + path.string());
  return false;
}

bool TReplayScript::FileLimit(const TLine& l, TInputEvent&) {
  // No file may grow past BYTES, root included, so writes fail as on a full
  // disk; "off" lifts the limit.
  const auto& w = l.Words;
  long bytes = 0;
  if (w.size() != 2 || (w[1] != "off" && (!ParseNumber(w[1], bytes) || bytes < 0))) return Usage();
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // The soft limit alone is changed. The hard one stays, so "off" can raise the soft limit again,
  // up to that value. Asking for more than the hard limit makes setrlimit fail, which is reported.
  limit.rlim_cur = w[1] == "off" ? limit.rlim_max : rlim_t(bytes);
  ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the program
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail(2, std::string("filelimit: ") + std::strerror(errno));
  return false;
}

bool TReplayScript::Stop(const TLine&, TInputEvent& event) {
  // Ends this run as a player would (window closed); the lines up to
  // `start` then run with no program, and `start` starts it anew.
  restart_ = true;
  // Further calls of Next while the program closes then get the end of the run instead of the
  // lines after stop, which belong to RunUntilStart. Resume clears it for the next run.
  quitting_ = true;
  event.Kind = TInputEvent::evQuit;
  return true;
}
