#include "tools/replay/script.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/form1.h"
#include "platform/errors.h"
#include "platform/headless/headless_backend.h"
#include "tools/replay/fields.h"

namespace {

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
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == 'x' && i + 2 < s.size()) {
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

TReplayScript::TReplayScript(std::vector<std::string> lines, std::string outputDir)
    : lines_(std::move(lines)), outputDir_(std::move(outputDir)) {}

void TReplayScript::Fail(int code, const std::string& message) {
  std::fprintf(stderr, "line %d: %s\n", lineNo_, message.c_str());
  std::fflush(stderr);
  if (exitCode_ == 0) exitCode_ = code;
  stopped_ = true;
}

void TReplayScript::StartTick() {
  clock_ += uint32_t(lag_);
  Backend->SetMilliseconds(clock_);
  Backend->SetScreenLost(lostTicks_ > 0);
  if (lostTicks_ > 0) --lostTicks_;
  Backend->PlayedWaves.clear();
}

void TReplayScript::Resume() { quitting_ = false; }

bool TReplayScript::HaveLine() {
  if (next_ < lines_.size()) return true;
  std::string line;
  if (!MoreLines || !MoreLines(line)) return false;
  lines_.push_back(std::move(line));
  return true;
}

bool TReplayScript::StartFollows() {
  if (stopped_) return false;
  while (HaveLine()) {
    auto w = Words(lines_[next_].substr(0, lines_[next_].find('#')));
    if (!w.empty()) return w[0] == "start";
    lineNo_ = int(++next_);
  }
  return false;
}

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
    RunLine(line, unused);
  }
  if (!stopped_) Fail(2, "stop without start");
  return false;
}

bool TReplayScript::Next(TInputEvent& event, bool wait) {
  for (;;) {
    if (stopped_ || quitting_) {
      if (wait) return false;
      event = TInputEvent{};
      event.Kind = TInputEvent::evQuit;
      return true;
    }
    if (pendingTicks_ > 0) {
      --pendingTicks_;
      StartTick();
      // While something modal waits (a file dialog, or no timer), time
      // passes without frames.
      if (wait) continue;
      return false;
    }
    if (!HaveLine()) {
      stopped_ = true;
      continue;
    }
    lineNo_ = int(++next_);
    const std::string& line = lines_[next_ - 1];
    if (RunLine(line, event)) return true;
  }
}

std::string TReplayScript::FieldValue(const std::string& name, bool& found) {
  found = true;
  if (name == "Sound") {
    // The sound started in the last tick, by its index in the wave list.
    int32_t index = -1;
    if (!Backend->PlayedWaves.empty())
      for (size_t i = 0; i < Form->DXWaveList1.Items.size(); ++i)
        if (Form->DXWaveList1.Items[i].Handle() == Backend->PlayedWaves.back()) index = int32_t(i);
    return ShowValue(TValueKind::SoundIndex, index);
  }
  if (name == "Box") return Application->OpenBoxText();
  if (name == "Memory") return ResidentKiB();
  if (name == "Music") return Backend->MusicIsPlaying ? "playing" : "stopped";
  if (name == "FrameRate") return std::to_string(Form->DXTimer1.FrameRate());
  if (name == "LagCount") return std::to_string(Form->DXTimer1.LagCount());
  if (name == "SearchBoards") return std::to_string(Form->Game.Search.Limits.MaxBoards);
  auto value = GetField(Form->Game.GameState, name);
  found = value.has_value();
  return value.value_or("");
}

bool TReplayScript::RunLine(const std::string& rawLine, TInputEvent& event) {
  std::string line = rawLine.substr(0, rawLine.find('#'));
  auto w = Words(line);
  if (w.empty()) return false;
  const std::string& cmd = w[0];
  event = TInputEvent{};
  long a = 0, b = 0;

  if (cmd == "lag") {
    if (w.size() != 2 || !ParseNumber(w[1], a) || a < 0) return Fail(2, "usage: lag MS"), false;
    lag_ = int(a);
    return false;
  }
  if (cmd == "tick") {
    a = 1;
    if (w.size() > 2 || (w.size() == 2 && (!ParseNumber(w[1], a) || a < 0))) return Fail(2, "usage: tick [N]"), false;
    pendingTicks_ = int(a);
    return false;
  }
  if (cmd == "move" || cmd == "press") {
    if (w.size() < 3 || !ParseNumber(w[1], a) || !ParseNumber(w[2], b)) return Fail(2, "usage: " + cmd + " X Y"), false;
    event.X = int(a);
    event.Y = int(b);
    if (cmd == "move") {
      if (w.size() != 3) return Fail(2, "usage: move X Y"), false;
      event.Kind = TInputEvent::evMouseMove;
      return true;
    }
    event.Kind = TInputEvent::evMouseDown;
    // press X Y [left|right|middle] [double]: "double" is the second press
    // of a double-click.
    size_t next = 3;
    std::string button = "left";
    if (w.size() > next && w[next] != "double") button = w[next++];
    if (button == "left") event.Button = mbLeft;
    else if (button == "right") event.Button = mbRight;
    else if (button == "middle") event.Button = mbMiddle;
    else return Fail(2, "unknown button: " + button), false;
    if (w.size() > next && w[next] == "double") {
      event.Clicks = 2;
      ++next;
    }
    if (w.size() > next) return Fail(2, "usage: press X Y [left|right|middle] [double]"), false;
    return true;
  }
  if (cmd == "wheel") {
    if (w.size() != 2 || !ParseNumber(w[1], a) || a == 0) return Fail(2, "usage: wheel N (notches, up above 0)"), false;
    event.Kind = TInputEvent::evMouseWheel;
    event.Wheel = int(a);
    return true;
  }
  if (cmd == "key") {
    if (w.size() < 2) return Fail(2, "usage: key NAME [alt] [shift] [ctrl]"), false;
    const std::string& name = w[1];
    if (name == "esc") event.Key = VK_ESCAPE;
    else if (name == "enter") event.Key = VK_RETURN;
    else if (name == "space") event.Key = VK_SPACE;
    else if (name == "down") event.Key = VK_DOWN;
    else if (name == "up") event.Key = VK_UP;
    else if (name == "left") event.Key = VK_LEFT;
    else if (name == "right") event.Key = VK_RIGHT;
    else if (name == "home") event.Key = VK_HOME;
    else if (name == "end") event.Key = VK_END;
    else if (name == "backspace") event.Key = VK_BACK;
    else if (name == "delete") event.Key = VK_DELETE;
    else if (name == "f1") event.Key = VK_F1;
    else if (name == "f2") event.Key = VK_F2;
    else if (name == "f5") event.Key = VK_F5;
    else if (name == "f6") event.Key = VK_F6;
    else if (name == "tab") event.Key = VK_TAB;
    else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') event.Key = uint16_t(name[0]);
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') event.Key = uint16_t(name[0] - 'a' + 'A');
    else if (ParseNumber(name, a) && a >= 0 && a <= 65535) event.Key = uint16_t(a);
    else return Fail(2, "unknown key: " + name), false;
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "alt") event.Shift.Alt = true;
      else if (w[i] == "shift") event.Shift.Shift = true;
      else if (w[i] == "ctrl") event.Shift.Ctrl = true;
      else return Fail(2, "unknown modifier: " + w[i]), false;
    }
    event.Kind = TInputEvent::evKeyDown;
    return true;
  }
  if (cmd == "type") {
    // Text typed into an open file dialog, as the window system hands it
    // over; \\ and \xHH as in file.
    std::string text = Unescape(RestAfter(line, 1));
    if (text.empty()) return Fail(2, "usage: type TEXT"), false;
    if (!Application->DialogOpen()) return Fail(2, "type: no file dialog is open"), false;
    event.Kind = TInputEvent::evTextInput;
    event.Text = text;
    return true;
  }
  if (cmd == "answer") {
    if (w.size() != 2 || (w[1] != "yes" && w[1] != "no" && w[1] != "ok")) return Fail(2, "usage: answer yes|no|ok"), false;
    if (Application->OpenBoxText().empty()) return Fail(2, "answer: no box is open"), false;
    event.Kind = TInputEvent::evBoxAnswer;
    event.Text = w[1];
    return true;
  }
  if (cmd == "dialog") {
    std::string path = RestAfter(line, 1);
    if (path.empty()) return Fail(2, "usage: dialog PATH|cancel"), false;
    if (!Application->DialogOpen()) return Fail(2, "dialog: no file dialog is open"), false;
    event.Kind = TInputEvent::evDialogAnswer;
    if (path == "cancel") event.Cancel = true;
    else event.Text = path;
    return true;
  }
  if (cmd == "focus") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail(2, "usage: focus on|off"), false;
    event.Kind = w[1] == "on" ? TInputEvent::evActivate : TInputEvent::evDeactivate;
    return true;
  }
  if (cmd == "lose") {
    if (w.size() != 2 || !ParseNumber(w[1], a) || a < 0) return Fail(2, "usage: lose N"), false;
    lostTicks_ = int(a);
    return false;
  }
  if (cmd == "set") {
    if (w.size() < 2) return Fail(2, "usage: set FIELD VALUE"), false;
    if (w[1] == "SearchBoards") {
      // The solver searches' board limit: a small one makes them give up.
      if (w.size() != 3 || !ParseNumber(w[2], a) || a < 0) return Fail(2, "usage: set SearchBoards N"), false;
      Form->Game.Search.Limits.MaxBoards = a;
      return false;
    }
    std::string error = SetField(Form->Game.GameState, w[1], RestAfter(line, 2));
    if (!error.empty()) Fail(2, "set: " + error);
    return false;
  }
  if (cmd == "jobs") {
    // Background work held back, to see what the game shows meanwhile; `run`
    // ends what was held and runs later work at once again.
    if (w.size() != 2 || (w[1] != "hold" && w[1] != "run")) return Fail(2, "usage: jobs hold|run"), false;
    Backend->HoldJobs = w[1] == "hold";
    if (!Backend->HoldJobs) Backend->RunHeldJobs();
    return false;
  }
  if (cmd == "print") {
    std::string out;
    for (size_t i = 1; i < w.size(); ++i) {
      bool found;
      std::string value = FieldValue(w[i], found);
      if (!found) return Fail(2, "no such field: " + w[i]), false;
      out += (i > 1 ? " " : "") + w[i] + "=" + value;
    }
    std::printf("%s\n", out.c_str());
    std::fflush(stdout);
    return false;
  }
  if (cmd == "expect" || cmd == "expectin") {
    if (w.size() < 2) return Fail(2, "usage: " + cmd + " FIELD VALUE"), false;
    bool found;
    std::string actual = FieldValue(w[1], found);
    if (!found) return Fail(2, "no such field: " + w[1]), false;
    std::string expected = RestAfter(line, 2);
    // ${DIR} stands for the program's folder, which differs per run.
    for (size_t at; (at = expected.find("${DIR}")) != std::string::npos;) expected.replace(at, 6, ProgramDir);
    // A scene, outcome or sound may be written by its name or its number.
    if (cmd == "expect") expected = ShownForm(w[1], expected);
    // expectin: the value holds the text (for messages worded by the system).
    bool held = cmd == "expect" ? actual == expected : actual.find(expected) != std::string::npos;
    if (!held) {
      std::printf("line %d: %s expected %s, got %s\n", lineNo_, w[1].c_str(), expected.c_str(), actual.c_str());
      std::fflush(stdout);
      Fail(1, w[1] + " mismatch");
    }
    return false;
  }
  if (cmd == "shot") {
    if (w.size() != 2) return Fail(2, "usage: shot FILE.png"), false;
    std::filesystem::path path(w[1]);
    if (path.is_relative()) path = std::filesystem::path(outputDir_) / path;
    try {
      THeadlessBackend::WritePng(Form->DXDraw1.LastPresented(), path.string());
    } catch (const std::exception& e) {
      Fail(2, std::string("shot: ") + e.what());
    }
    return false;
  }
  if (cmd == "file" || cmd == "mkdir") {
    if (w.size() < 2) return Fail(2, "usage: " + cmd + " NAME ..."), false;
    std::filesystem::path path = std::filesystem::path(ProgramDir) / w[1];
    if (cmd == "mkdir") {
      std::error_code ec;
      std::filesystem::create_directories(path, ec);
      if (ec) Fail(2, "mkdir: " + ec.message());
      return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Unescape(RestAfter(line, 2));
    if (!out) Fail(2, "file: cannot write " + path.string());
    return false;
  }
  if (cmd == "filelimit") {
    // No file may grow past BYTES, root included, so writes fail as on a
    // full disk; "off" lifts the limit.
    if (w.size() != 2 || (w[1] != "off" && (!ParseNumber(w[1], a) || a < 0)))
      return Fail(2, "usage: filelimit BYTES|off"), false;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = w[1] == "off" ? limit.rlim_max : rlim_t(a);
    ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the program
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail(2, std::string("filelimit: ") + std::strerror(errno));
    return false;
  }
  if (cmd == "stop") {
    // Ends this run as a player would (window closed); the lines up to
    // `start` then run with no program, and `start` starts it anew.
    restart_ = true;
    quitting_ = true;
    event.Kind = TInputEvent::evQuit;
    return true;
  }
  Fail(2, "unknown command: " + cmd);
  return false;
}
