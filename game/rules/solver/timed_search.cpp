#include "game/rules/solver/timed_search.h"

#include <algorithm>

#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "game/rules/solver/press.h"

namespace {

// A run of frames with no press that has not settled by then: a drop
// circling among arrows, a dead end as in the settled search.
constexpr int64_t ChainFrameCap = 200000;

// Everything of a play state the future depends on: the board, the targets
// left, the outcome, each slot's drop and each dissolving cell's frames.
// Sounds, the animation and the banner only show it.
std::string StateKey(const TPlayState& play) {
  std::string key = play.Board;
  auto put16 = [&](int32_t v) {
    key += char(v & 0xff);
    key += char((v >> 8) & 0xff);
  };
  put16(play.TargetsLeft);
  key += char(play.Outcome);
  for (int slot = 1; slot <= DropSlots; ++slot) {
    const bool live = play.DropDir[slot] != DirNone;
    key += char(play.DropDir[slot]);
    put16(live ? play.DropX[slot] : 0);
    put16(live ? play.DropY[slot] : 0);
  }
  for (size_t i = play.Board.find(TileDissolving); i != std::string::npos; i = play.Board.find(TileDissolving, i + 1)) {
    const int col = int(i) % BoardCols, row = int(i) / BoardCols;
    key += char(InsideStage(col, row) ? play.DissolveTick[col][row] : 0);
  }
  return key;
}

TPlayState StateOf(const std::string& key) {
  TPlayState play;
  play.Speed = TimedSpeed;
  play.Board = key.substr(0, size_t(BoardSize));
  size_t at = size_t(BoardSize);
  auto get16 = [&]() {
    const int32_t v = int32_t(uint8_t(key[at])) | int32_t(int8_t(key[at + 1])) * 256;
    at += 2;
    return v;
  };
  play.TargetsLeft = get16();
  play.Outcome = key[at++];
  for (int slot = 1; slot <= DropSlots; ++slot) {
    play.DropDir[slot] = key[at++];
    play.DropX[slot] = get16();
    play.DropY[slot] = get16();
  }
  for (size_t i = play.Board.find(TileDissolving); i != std::string::npos; i = play.Board.find(TileDissolving, i + 1)) {
    const int col = int(i) % BoardCols, row = int(i) / BoardCols;
    const int32_t tick = uint8_t(key[at++]);
    if (InsideStage(col, row)) play.DissolveTick[col][row] = tick;
  }
  return play;
}

int LiveDrops(const TPlayState& play) {
  int live = 0;
  for (int slot = 1; slot <= DropSlots; ++slot) live += play.DropDir[slot] != DirNone;
  return live;
}

// Each press launches one drop and a drop dissolves at most one target: the
// targets not yet reached, less the drops still flying, need a press each.
int PressesAtLeast(const TPlayState& play) {
  const int targets = int(std::count(play.Board.begin(), play.Board.end(), TileTarget));
  return std::max(0, targets - LiveDrops(play));
}

bool FreeSlot(const TPlayState& play) {
  for (int slot = 1; slot <= DropSlots; ++slot)
    if (play.DropDir[slot] == DirNone) return true;
  return false;
}

void Press(TPlayState& play, TCell cell) { LaunchDrop(play, cell.Col * CellPixels, cell.Row * CellPixels); }

// The frames a settled solution waits after each press at speed 1: until
// the board has settled, the last until the stage clears.
std::vector<int32_t> SettledWaits(const TPressResult& start, const std::vector<TCell>& cells) {
  std::vector<int32_t> waits;
  TPlayState play;
  play.Speed = TimedSpeed;
  play.Board = start.Board;
  play.TargetsLeft = start.TargetsLeft;
  for (const TCell& cell : cells) {
    Press(play, cell);
    int32_t frames = 0;
    while (play.Outcome == ocPlaying && !Settled(play) && frames < ChainFrameCap) {
      PlayFrameRules(play);
      ++frames;
    }
    waits.push_back(frames);
  }
  return waits;
}

}  // namespace

TTimedSearch::TTimedSearch(const TSearchLimits& limits) : limits_(limits) {}

void TTimedSearch::Begin(const TPressResult& start, const TSearchResult& settled) {
  start_ = start;
  settled_ = settled;
  if (start.Kind == TPressResult::Cleared) {
    result_.Verdict = TSearchVerdict::Solved;
    return Finish();
  }
  if (start.Kind != TPressResult::Settled) {
    result_.Verdict = TSearchVerdict::Unsolvable;
    return Finish();
  }
  bound_ = settled.Verdict == TSearchVerdict::Solved ? settled.Presses : 0;
  TPlayState play;
  play.Speed = TimedSpeed;
  play.Board = start.Board;
  play.TargetsLeft = start.TargetsLeft;
  cutoff_ = PressesAtLeast(play);
  if (bound_ > 0 && cutoff_ >= bound_) return Settle(true);
  BeginRound();
}

// One round keeps only the states that may still clear in `cutoff_`
// presses, so none of its room goes to longer roads.
void TTimedSearch::BeginRound() {
  bestNode_.clear();
  nodes_.clear();
  open_ = {};
  cut_ = false;
  result_.AtLeast = cutoff_;
  TPlayState play;
  play.Speed = TimedSpeed;
  play.Board = start_.Board;
  play.TargetsLeft = start_.TargetsLeft;
  Add(play, -1, {}, 0, 0, false);
}

bool TTimedSearch::Step(int64_t work) {
  const int64_t until = result_.Work + std::max<int64_t>(work, 1);
  while (!Done() && result_.Work < until) ExpandNext();
  return Done();
}

void TTimedSearch::Run() {
  while (!Done()) ExpandNext();
}

bool TTimedSearch::OverLimits() const {
  if (limits_.MaxBoards > 0 && result_.BoardsSeen > limits_.MaxBoards) return true;
  return limits_.MaxWork > 0 && result_.Work >= limits_.MaxWork;
}

void TTimedSearch::ExpandNext() {
  if (stopRequested_.load(std::memory_order_relaxed)) {
    result_.Verdict = TSearchVerdict::Unknown;
    result_.Solution.clear();
    return Finish();
  }
  if (OverLimits()) return Settle(false);
  if (open_.empty()) {
    // Nothing in `cutoff_` presses: one more, up to the settled fewest (or,
    // without one, until no state was left out).
    const bool more = bound_ > 0 ? cutoff_ + 1 < bound_ : cut_;
    if (!more) return Settle(true);
    ++cutoff_;
    return BeginRound();
  }
  const TOpen entry = open_.top();
  open_.pop();
  if (entry.GoalFrames >= 0) return Found(entry.Node, entry.GoalFrames);
  const TNode& node = nodes_[size_t(entry.Node)];
  if (bestNode_.at(node.Key) != entry.Node) return;  // a shorter road replaced it
  ++result_.BoardsExplored;
  Expand(entry.Node);
}

void TTimedSearch::Push(int f, int g, int64_t node, int64_t goalFrames) {
  open_.push({f, g, seq_++, node, goalFrames});
}

void TTimedSearch::Add(const TPlayState& play, int64_t parent, TCell move, int64_t frames, int g, bool settling) {
  const int f = g + PressesAtLeast(play);
  if (f > cutoff_) {
    cut_ = true;
    return;
  }
  std::string key = StateKey(play);
  auto known = bestNode_.find(key);
  if (known != bestNode_.end() && nodes_[size_t(known->second)].G <= g) return;
  nodes_.push_back({std::move(key), parent, settling ? TCell{-1, -1} : move, frames, g});
  const int64_t index = int64_t(nodes_.size()) - 1;
  if (known != bestNode_.end()) bestNode_.erase(known);
  else ++result_.BoardsSeen;
  bestNode_.emplace(nodes_.back().Key, index);
  Push(f, g, index, -1);
}

// Plays the node's state on frame by frame with no press, offering every
// press the game would take at each frame, until it settles (a node of its
// own), clears (a goal) or fails.
void TTimedSearch::Expand(int64_t index) {
  const int g = nodes_[size_t(index)].G;
  TPlayState play = StateOf(nodes_[size_t(index)].Key);
  for (int64_t frames = 0;; ++frames) {
    if (play.Outcome == ocFailed) return;
    if (play.Outcome == ocCleared) return Push(g, g, index, frames);
    if (!AnyDropLive(play)) {
      // Nothing flies: pressing while targets still dissolve is never
      // better than pressing once they are gone (a dissolving cell only
      // differs from an empty one in failing a pushed arrow), so play on to
      // the settled board.
      if (play.Board.find(TileDissolving) != std::string::npos) {
        const TPressResult settled = SettlePlay(play);
        result_.Work += settled.Frames;
        if (settled.Kind == TPressResult::Cleared) return Push(g, g, index, frames + settled.Frames);
        if (settled.Kind != TPressResult::Settled) return;
        play = TPlayState{};
        play.Speed = TimedSpeed;
        play.Board = settled.Board;
        play.TargetsLeft = settled.TargetsLeft;
        frames += settled.Frames;
      }
      if (frames > 0) return Add(play, index, {}, frames, g, true);
    }
    if (FreeSlot(play)) {
      for (const TCell& cell : ArrowCells(play.Board)) {
        TPlayState pressed = play;
        Press(pressed, cell);
        ++result_.Work;  // a press tried costs about a frame
        Add(pressed, index, cell, frames, g + 1, false);
      }
    }
    if (!AnyDropLive(play)) return;  // settled: only presses go on from here
    if (frames >= ChainFrameCap) {
      ++result_.EndlessPresses;
      return;
    }
    PlayFrameRules(play);
    ++result_.Work;
    // A drop ending without a target raises the floor: past the round's
    // presses, nothing is left on this road.
    if (play.Outcome == ocPlaying && g + PressesAtLeast(play) > cutoff_) {
      cut_ = true;
      return;
    }
  }
}

void TTimedSearch::Found(int64_t index, int64_t goalFrames) {
  // Back from the goal: each step is a press or a settling, with the frames
  // played before it.
  std::vector<TCell> cells;
  std::vector<int32_t> waits;
  int64_t after = goalFrames;
  for (int64_t i = index; nodes_[size_t(i)].Parent >= 0; i = nodes_[size_t(i)].Parent) {
    const TNode& node = nodes_[size_t(i)];
    if (node.Move.Col < 0) {
      after += node.Frames;
      continue;
    }
    cells.push_back(node.Move);
    waits.push_back(int32_t(after));
    after = node.Frames;
  }
  std::reverse(cells.begin(), cells.end());
  std::reverse(waits.begin(), waits.end());
  result_.Verdict = TSearchVerdict::Solved;
  result_.Presses = int(cells.size());
  result_.AtLeast = result_.Presses;
  result_.Solution = std::move(cells);
  result_.Waits = std::move(waits);
  Finish();
}

// No shorter timed road below the bound (all searched), or the limits
// reached with only a floor known: the settled answer stands, timed.
void TTimedSearch::Settle(bool exhausted) {
  if (exhausted && bound_ > 0) result_.AtLeast = bound_;
  if (exhausted && bound_ == 0) result_.AtLeast = cutoff_ + 1;
  if (settled_.Verdict == TSearchVerdict::Solved) {
    result_.Verdict = TSearchVerdict::Solved;
    result_.Presses = settled_.Presses;
    result_.Solution = settled_.Solution;
    result_.Waits = SettledWaits(start_, settled_.Solution);
  } else {
    // Without a settled road every timed one was searched for.
    result_.Verdict = exhausted && settled_.Verdict == TSearchVerdict::Unsolvable ? TSearchVerdict::Unsolvable
                                                                                   : TSearchVerdict::Unknown;
  }
  Finish();
}

void TTimedSearch::Finish() {
  bestNode_.clear();
  nodes_.clear();
  open_ = {};
  done_.store(true, std::memory_order_release);
}

TSearchResult SolveTimedStage(const std::string& stage, const TSearchResult& settled, const TSearchLimits& limits) {
  TTimedSearch search(limits);
  search.Begin(SettleStart(stage), settled);
  search.Run();
  return search.Result();
}

TSearchResult SolveTimedFrom(const TPlayState& play, const TSearchResult& settled, const TSearchLimits& limits) {
  TTimedSearch search(limits);
  search.Begin(SettlePlay(play), settled);
  search.Run();
  return search.Result();
}

TTimedReplay ReplayTimed(const TPlayState& from, const std::vector<TCell>& cells, const std::vector<int32_t>& waits) {
  TPlayState play = from;
  play.Speed = TimedSpeed;
  TTimedReplay replay;
  for (size_t i = 0; i < cells.size(); ++i) {
    const int before = LiveDrops(play);
    Press(play, cells[i]);
    if (LiveDrops(play) > before) ++replay.Taken;
    const int32_t wait = i < waits.size() ? waits[i] : 0;
    for (int32_t f = 0; f < wait && play.Outcome == ocPlaying; ++f) PlayFrameRules(play);
  }
  replay.Outcome = play.Outcome;
  return replay;
}
