// The monkey: a seeded random player that writes replay lines one at a time
// (the real game runs them through the replay driver's script), and checks
// the game's invariants before each line, so after every frame and event.
// What it did is kept as a replay script, so a finding reruns exactly.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/random.h"

class TApplication;
class THeadlessBackend;
class TForm1;
class TTextRenderer;

class TMonkey {
 public:
  // sandbox: a folder of the monkey's own; programDir (inside it) is the
  // game's folder. Anything written in the sandbox outside programDir that
  // a save dialog was not pointed at is a finding.
  TMonkey(uint64_t seed, std::filesystem::path sandbox, std::filesystem::path programDir, TTextRenderer& text);

  // Wired as the game is started and ended.
  THeadlessBackend* Backend = nullptr;
  TApplication* Application = nullptr;
  TForm1* Form = nullptr;

  // The script's next line; false once Frames frames have run or a finding
  // was made (the script then ends and the program closes normally).
  bool NextLine(std::string& line);
  // The program ended (Esc, or the `stop` line): pass.dat is checked and
  // the next lines start it again.
  void ProgramEnded();
  // The checks NextLine makes before each line: the state after the last
  // frame or event, and the files.
  void Check() {
    CheckState();
    CheckFiles();
  }
  // A last look at the files once the run is over.
  void Finish();

  long FrameLimit = 100000;
  // Frames presented so far (across restarts).
  long Frames() const;
  // Scenes reached, each with the number of checks that found it.
  const std::map<int, long>& ScenesReached() const { return scenes_; }
  // Broken invariants, each with the frame it was seen after; the run stops
  // at the first.
  const std::vector<std::string>& Findings() const { return findings_; }
  // Error boxes shown, by text (file errors are part of play).
  const std::map<std::string, int>& ErrorBoxes() const { return errorBoxes_; }
  // Fields that show the run ended the same way when its script is rerun,
  // and their values when it ended (empty when the program had ended).
  static const char* EndState() { return "Scene Stage StageReached Outcome TargetsLeft Clock MouseX MouseY Board"; }
  const std::string& EndStateValues() const { return endValues_; }
  // Every line given out, in order: a replay script of the run.
  const std::vector<std::string>& Trace() const { return trace_; }

 private:
  TRandom rng_;
  std::filesystem::path sandbox_, program_;
  TTextRenderer& text_;
  std::vector<std::string> trace_;
  std::vector<std::string> queue_;  // lines decided but not yet given out
  std::map<int, long> scenes_;
  std::vector<std::string> findings_;
  std::map<std::string, int> errorBoxes_;
  std::string lastBox_;
  std::string endValues_;
  bool ended_ = false;
  bool started_ = false;
  int ticks_ = 0;  // idle steps still to give out
  int32_t lastStageReached_ = 1;
  // The highest stage this run could have written: what pass.dat held when
  // the program started, raised by every StageReached seen since. Progress
  // only grows, so the file may hold more than the last StageReached (a
  // `set` lowered it), but never more than this.
  int32_t highestProgress_ = 1;
  bool focusOff_ = false;
  bool done_ = false;
  int lag_ = 16;
  long framesBefore_ = 0;  // presents of backends of earlier runs (one backend here)
  // Files as last seen, and what the monkey itself wrote.
  struct TSeen {
    uint64_t Inode = 0, Size = 0;
    int64_t Modified = 0;
    std::string Content;
  };
  std::map<std::filesystem::path, TSeen> seen_;
  std::map<std::filesystem::path, std::string> prepared_;
  std::set<std::filesystem::path> saveTargets_;

  int Pick(int n) { return rng_.Next(n); }
  bool Chance(int percent) { return rng_.Next(100) < percent; }
  void Emit(const std::string& line) { queue_.push_back(line); }
  void Find(const std::string& what);

  // Invariants of the game's state, and of the files in the sandbox.
  void CheckState();
  void CheckFiles();
  void CheckProgressFile(const std::string& content, const std::filesystem::path& path);

  // One decision: a few lines for the situation at hand.
  void Decide();
  void DecideBox();
  void DecideDialog();
  void DecidePlay();
  void Ticks();
  void Click(int x, int y);
  void Wheel();
  void RandomKey();
  void PrepareFiles();
  void PrepareFile(const std::string& name, const std::string& content);
  // Takes in a file's state; true when its content changed.
  bool Look(const std::filesystem::path& p);
  static bool InsideFolder(const std::filesystem::path& p, const std::filesystem::path& folder);
  std::string RandomStage();
  // The clipboard filled with what a player may have copied, then Ctrl+V.
  void Paste();
  bool SafeTarget(const std::filesystem::path& p) const;
};
