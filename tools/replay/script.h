// The replay script: read line by line as the headless backend asks for
// events; commands that are not events (set, print, expect, ...) run inline.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/events.h"

class TApplication;
class THeadlessBackend;
class TForm1;

class TReplayScript {
 public:
  TReplayScript(std::vector<std::string> lines, std::string outputDir);

  // Wired after the game is built (the backend exists before the form).
  THeadlessBackend* Backend = nullptr;
  TApplication* Application = nullptr;
  TForm1* Form = nullptr;

  // The headless backend's event source: an event, or false for "run one
  // idle step" (wait false) or "the script has ended" (wait true).
  bool Next(TInputEvent& event, bool wait);

  // True once after the script asked for `stop`: the program was ended
  // normally and is to be started again in the same folder.
  bool TakeRestart() {
    bool r = restart_;
    restart_ = false;
    return r;
  }

  // The program was started again after `stop` ... `start`.
  void Resume();
  // After `stop`: runs the file and mkdir lines up to `start`. False when
  // the script ended or failed instead.
  bool RunUntilStart();

  // The program's folder (for file and mkdir).
  std::string ProgramDir;

  // Asked for one more line whenever the script has run out (a generated
  // script, as the monkey's); false ends the script.
  std::function<bool(std::string& line)> MoreLines;

  // After the program ended by itself (Esc): true when the next line is
  // `start`, which starts it again in the same folder.
  bool StartFollows();

  // 0 all went well, 1 an expect failed, 2 a script error.
  int ExitCode() const { return exitCode_; }

  // The commands, one a line: their syntax and meaning (--commands).
  static std::string CommandSyntax();

 private:
  std::vector<std::string> lines_;
  std::string outputDir_;
  size_t next_ = 0;
  int lineNo_ = 0;
  int lag_ = 16;
  uint32_t clock_ = 0;
  int pendingTicks_ = 0;
  int lostTicks_ = 0;
  bool stopped_ = false;
  bool restart_ = false;
  bool quitting_ = false;
  int exitCode_ = 0;

  void StartTick();
  // Runs one line; true when it produced an event.
  bool RunLine(const std::string& line, TInputEvent& event);

  // A script line: its text without the comment, and its words.
  struct TLine {
    const std::string& Text;
    const std::vector<std::string>& Words;
  };
  // A command: its name, syntax and meaning, and what it does with a line;
  // true when it made an event. `start` is read where the program is
  // started again, not here.
  struct TCommand {
    const char* Name;
    const char* Syntax;
    const char* Meaning;
    bool (TReplayScript::*Run)(const TLine& line, TInputEvent& event);
  };
  static const std::vector<TCommand>& Commands();
  const TCommand* command_ = nullptr;  // the command of the line being run
  // Fails the line with its command's syntax; false.
  bool Usage();
  bool Lag(const TLine&, TInputEvent&);
  bool Tick(const TLine&, TInputEvent&);
  bool Move(const TLine&, TInputEvent&);
  bool Press(const TLine&, TInputEvent&);
  bool Wheel(const TLine&, TInputEvent&);
  bool Pad(const TLine& l, TInputEvent& event);
  bool Key(const TLine&, TInputEvent&);
  bool Type(const TLine&, TInputEvent&);
  bool Answer(const TLine&, TInputEvent&);
  bool Dialog(const TLine&, TInputEvent&);
  bool Focus(const TLine&, TInputEvent&);
  bool Clipboard(const TLine&, TInputEvent&);
  bool Open(const TLine&, TInputEvent&);
  bool Lose(const TLine&, TInputEvent&);
  bool Set(const TLine&, TInputEvent&);
  bool Jobs(const TLine&, TInputEvent&);
  bool Print(const TLine&, TInputEvent&);
  bool Expect(const TLine&, TInputEvent&);
  bool Shot(const TLine&, TInputEvent&);
  bool File(const TLine&, TInputEvent&);
  bool FileLimit(const TLine&, TInputEvent&);
  bool Stop(const TLine&, TInputEvent&);
  void Fail(int code, const std::string& message);
  std::string FieldValue(const std::string& name, bool& found);
  // False when the script has no line left, even from MoreLines.
  bool HaveLine();
};
