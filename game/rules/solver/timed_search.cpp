#include "game/rules/solver/timed_search.h"

#include <algorithm>
#include <deque>
#include <queue>
#include <string_view>
#include <unordered_map>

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

class TTimedSearch {
 public:
  TTimedSearch(const TSearchLimits& limits, int bound) : limits_(limits), bound_(bound) {}

  // From a settled start; fills result_ (Solution, Waits) when a road
  // shorter than the bound is found.
  void Run(const TPressResult& start) {
    TPlayState play;
    play.Speed = TimedSpeed;
    play.Board = start.Board;
    play.TargetsLeft = start.TargetsLeft;
    Add(play, -1, {}, 0, 0, false);
    while (!open_.empty()) {
      if (OverLimits()) {
        result_.Verdict = TSearchVerdict::Unknown;
        return;
      }
      const TOpen entry = open_.top();
      open_.pop();
      result_.AtLeast = std::max(result_.AtLeast, entry.F);
      if (entry.GoalFrames >= 0) {
        Finish(entry.Node, entry.GoalFrames);
        return;
      }
      const TNode& node = nodes_[size_t(entry.Node)];
      if (bestNode_.at(node.Key) != entry.Node) continue;
      ++result_.BoardsExplored;
      Expand(entry.Node);
    }
    result_.Verdict = TSearchVerdict::Unsolvable;  // none below the bound
    if (bound_ > 0) result_.AtLeast = std::max(result_.AtLeast, bound_);
  }

  TSearchResult result_;

 private:
  struct TNode {
    std::string Key;
    int64_t Parent;
    TCell Move;      // the press that made this state; Col -1: settling, no press
    int64_t Frames;  // frames played from the parent's state before it
    int G;
  };
  struct TOpen {
    int F, G;
    int64_t Seq, Node, GoalFrames;
    bool operator<(const TOpen& o) const {
      if (F != o.F) return F > o.F;
      if ((GoalFrames >= 0) != (o.GoalFrames >= 0)) return GoalFrames < 0;
      if (G != o.G) return G < o.G;
      return Seq > o.Seq;
    }
  };

  bool OverLimits() const {
    if (limits_.MaxBoards > 0 && result_.BoardsSeen > limits_.MaxBoards) return true;
    return limits_.MaxWork > 0 && result_.Work >= limits_.MaxWork;
  }

  void Push(int f, int g, int64_t node, int64_t goalFrames) { open_.push({f, g, seq_++, node, goalFrames}); }

  void Add(const TPlayState& play, int64_t parent, TCell move, int64_t frames, int g, bool settling) {
    const int f = g + PressesAtLeast(play);
    if (bound_ > 0 && f >= bound_) return;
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
  // press the game would take at each frame, until it settles (a node of
  // its own), clears (a goal) or fails.
  void Expand(int64_t index) {
    const int g = nodes_[size_t(index)].G;
    TPlayState play = StateOf(nodes_[size_t(index)].Key);
    for (int64_t frames = 0;; ++frames) {
      if (play.Outcome == ocFailed) return;
      if (play.Outcome == ocCleared) return Push(g, g, index, frames);
      if (!AnyDropLive(play)) {
        // Nothing flies: pressing while targets still dissolve is never
        // better than pressing once they are gone (a dissolving cell only
        // differs from an empty one in failing a pushed arrow), so play on
        // to the settled board.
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
          Add(pressed, index, cell, frames, g + 1, false);
          if (OverLimits()) return;
        }
      }
      if (!AnyDropLive(play)) return;  // settled: only presses go on from here
      if (frames >= ChainFrameCap) {
        ++result_.EndlessPresses;
        return;
      }
      PlayFrameRules(play);
      ++result_.Work;
      // A drop ending without a target raises the floor: past the bound,
      // nothing shorter is left on this road.
      if (bound_ > 0 && g + PressesAtLeast(play) >= bound_ && play.Outcome == ocPlaying) return;
    }
  }

  void Finish(int64_t index, int64_t goalFrames) {
    // Back from the goal: each step is a press or a settling, with the
    // frames played before it.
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
  }

  TSearchLimits limits_;
  int bound_;
  std::deque<TNode> nodes_;
  std::unordered_map<std::string_view, int64_t> bestNode_;
  std::priority_queue<TOpen> open_;
  int64_t seq_ = 0;
};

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

TSearchResult SolveTimedSettled(const TPressResult& start, const TSearchResult& settled, const TSearchLimits& limits) {
  if (start.Kind == TPressResult::Cleared) {
    TSearchResult done;
    done.Verdict = TSearchVerdict::Solved;
    return done;
  }
  if (start.Kind != TPressResult::Settled) {
    TSearchResult none;
    none.Verdict = TSearchVerdict::Unsolvable;
    return none;
  }
  const bool bounded = settled.Verdict == TSearchVerdict::Solved;
  TTimedSearch search(limits, bounded ? settled.Presses : 0);
  search.Run(start);
  TSearchResult result = std::move(search.result_);
  if (bounded && result.Verdict != TSearchVerdict::Solved && result.AtLeast >= settled.Presses) {
    // Nothing timed beats the settled fewest: its solution, timed.
    result.Verdict = TSearchVerdict::Solved;
    result.Presses = settled.Presses;
    result.AtLeast = settled.Presses;
    result.Solution = settled.Solution;
    result.Waits = SettledWaits(start, settled.Solution);
  }
  if (result.Verdict == TSearchVerdict::Unsolvable && settled.Verdict == TSearchVerdict::Unknown)
    result.Verdict = TSearchVerdict::Unknown;
  return result;
}

}  // namespace

TSearchResult SolveTimedStage(const std::string& stage, const TSearchResult& settled, const TSearchLimits& limits) {
  return SolveTimedSettled(SettleStart(stage), settled, limits);
}

TSearchResult SolveTimedFrom(const TPlayState& play, const TSearchResult& settled, const TSearchLimits& limits) {
  return SolveTimedSettled(SettlePlay(play), settled, limits);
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
