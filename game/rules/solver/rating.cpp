/*
 * Rates how hard a stage is by exploring a graph whose nodes are settled boards and whose edges
 * are presses. A press is played when first asked for and its result kept, so the passes in
 * RateStage share one graph and reuse each other's work. Node 0 is the start, from which each pass
 * sets out. The solver runs first, because its fewest presses set the depth of both counts and the
 * length of the random and greedy tries; Difficulty then folds the results into one number.
 */
#include "game/rules/solver/rating.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <stdexcept>
#include <utility>

#include "game/rules/board.h"

namespace {

// Kept apart from -1, which marks a press that was played but led to no settled board.
constexpr int32_t NotPlayed = -2;

// SplitMix64: small, fast, and the same numbers on every machine (the
// standard library's distributions are not).
class TTryRandom {
 public:
  // The stream depends on the seed and the try's number alone, so the length of one try does not
  // shift the draws of the next.
  TTryRandom(uint64_t seed, int tryIndex) : state_(seed ^ (0x9E3779B97F4A7C15ull * uint64_t(tryIndex + 1))) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1, n >= 1: no bias from the remainder.
  size_t Below(size_t n) {
    // With a 64-bit size_t, -n wraps to 2^64 - n, so limit is 2^64 mod n. For n = 10 that is 6:
    // values 0..5 are drawn again, and the rest split evenly over the ten remainders.
    const uint64_t limit = uint64_t(-n) % n;  // values below it are dropped
    for (;;) {
      const uint64_t r = Next();
      if (r >= limit) return size_t(r % n);
    }
  }

 private:
  uint64_t state_;
};

// A result of cap + 1 means "more than cap" and stays there: with cap 100, 90 + 20 gives 101, and
// so does 101 + 5.
int64_t Saturated(int64_t a, int64_t b, int64_t cap) { return std::min(a + b, cap + 1); }

}  // namespace

TPressGraph::TPressGraph(const TPressResult& start) {
  if (start.Kind != TPressResult::Settled) throw std::invalid_argument("a press graph starts from a settled board");
  NodeOf(start);
}

// The board alone is the key. Within one graph equal boards have equal TargetsLeft, because a
// press that settles lowers the count by one for a "7" it removed.
int32_t TPressGraph::NodeOf(const TPressResult& settled) {
  auto known = index_.find(settled.Board);
  if (known != index_.end()) return known->second;
  const int32_t id = Size();
  nodes_.push_back({settled.Board, settled.TargetsLeft, ArrowCells(settled.Board), {}, 0});
  TNode& node = nodes_.back();
  node.Moves.resize(node.Arrows.size());
  for (size_t i = 0; i < node.Arrows.size(); ++i) node.Moves[i] = {node.Arrows[i], TPressResult::Settled, 0, NotPlayed};
  index_.emplace(node.Board, id);
  return id;
}

const TPressGraph::TMove& TPressGraph::Press(int32_t node, size_t i) {
  TNode* n = &nodes_[size_t(node)];
  if (n->Moves[i].Next == NotPlayed) {
    const TPressResult after = PlayPress(n->Board, n->TargetsLeft, n->Arrows[i]);
    work_ += after.Frames;
    const int32_t next = after.Kind == TPressResult::Settled ? NodeOf(after) : -1;
    n = &nodes_[size_t(node)];  // a deque keeps its elements where they are; the index is re-read all the same
    n->Moves[i] = {n->Arrows[i], after.Kind, after.TargetsLeft, next};
    ++n->Played;
  }
  return n->Moves[i];
}

const std::vector<TPressGraph::TMove>& TPressGraph::Presses(int32_t node) {
  if (nodes_[size_t(node)].Played < PressCount(node))
    for (size_t i = 0; i < PressCount(node); ++i) Press(node, i);
  return nodes_[size_t(node)].Moves;
}

int64_t CountReachableBoards(TPressGraph& graph, int presses, int64_t cap) {
  // Breadth first; depth doubles as the set of boards seen, and the start counts as one of them.
  std::unordered_map<int32_t, int> depth{{0, 0}};
  std::vector<int32_t> layer{0};
  for (int d = 1; d <= presses && !layer.empty(); ++d) {
    std::vector<int32_t> next;
    for (int32_t node : layer) {
      for (const TPressGraph::TMove& m : graph.Presses(node)) {
        if (m.Next < 0 || !depth.emplace(m.Next, d).second) continue;
        if (int64_t(depth.size()) > cap) return cap + 1;
        next.push_back(m.Next);
      }
    }
    layer = std::move(next);
  }
  return int64_t(depth.size());
}

TSolutionCount CountSolutions(TPressGraph& graph, int presses, int64_t cap, int run) {
  // Layer by layer, the press sequences reaching each board: all of them,
  // and those without a run yet, by their last cell and run length. A
  // board whose targets cannot all go in the presses left is dropped.
  struct TTail {
    int Cell, Length;  // the last press's board index and how often in a row
    int64_t Ways;
  };
  struct TWays {
    int64_t All = 0;
    std::vector<TTail> NoRun;
    void AddNoRun(int cell, int length, int64_t ways, int64_t cap) {
      for (TTail& t : NoRun)
        if (t.Cell == cell && t.Length == length) return void(t.Ways = Saturated(t.Ways, ways, cap));
      NoRun.push_back({cell, length, std::min(ways, cap + 1)});
    }
  };
  TSolutionCount result;
  if (presses < 1) return result;
  std::vector<int32_t> nodes{0};
  std::vector<TWays> ways(1);
  ways[0].All = 1;
  // No cell comes before the first press, so -1 matches none and that press gets length 1.
  ways[0].NoRun.push_back({-1, 0, 1});
  int64_t noRunSolutions = 0;
  for (int d = 0; d < presses && !nodes.empty(); ++d) {
    const bool last = d + 1 == presses;
    std::vector<int32_t> nextNodes;
    std::vector<TWays> nextWays;
    std::unordered_map<int32_t, size_t> slot;
    for (size_t k = 0; k < nodes.size(); ++k) {
      const TWays& from = ways[k];
      for (const TPressGraph::TMove& m : graph.Presses(nodes[k])) {
        const bool cleared = m.Kind == TPressResult::Cleared;
        // Only a clear on the last press counts. Before it, a press must settle and leave enough
        // presses for the targets: a drop ends on the target it hits, so one press removes at most
        // one. With presses = 3, a first press that leaves 3 targets is dropped, as 0 + 1 + 3 > 3.
        if (last ? !cleared : (m.Next < 0 || d + 1 + graph.TargetsLeft(m.Next) > presses)) continue;
        const int cell = BoardIndex(m.Cell.Col, m.Cell.Row);
        if (last) {
          result.Count = Saturated(result.Count, from.All, cap);
          for (const TTail& t : from.NoRun)
            if ((t.Cell == cell ? t.Length + 1 : 1) < run) noRunSolutions = Saturated(noRunSolutions, t.Ways, cap);
          continue;
        }
        // Roads that meet on one board are merged: 2 ways from one parent and 3 from another make
        // 5 in All.
        auto [at, added] = slot.emplace(m.Next, nextNodes.size());
        if (added) {
          nextNodes.push_back(m.Next);
          nextWays.emplace_back();
        }
        TWays& to = nextWays[at->second];
        to.All = Saturated(to.All, from.All, cap);
        for (const TTail& t : from.NoRun) {
          // With run = 3, a cell pressed a third time in a row gets length 3 and leaves NoRun,
          // while All still counts it.
          const int length = t.Cell == cell ? t.Length + 1 : 1;
          if (length < run) to.AddNoRun(cell, length, t.Ways, cap);
        }
      }
    }
    nodes = std::move(nextNodes);
    ways = std::move(nextWays);
  }
  result.EveryOneRepeats = result.Count > 0 && noRunSolutions == 0;
  return result;
}

TFirstPressShare FirstPressShare(TPressGraph& graph, int64_t maxBoards) {
  // 1 solvable, -1 dead end, 0 not known yet. A board reaching a clear is
  // solvable; a board whose every road was followed to its end without one
  // is dead, and so is every board on those roads.
  std::vector<int8_t> status;
  auto statusOf = [&](int32_t node) -> int8_t& {
    // The search adds nodes as it goes, so the table grows on demand, with spare room to make that
    // rare. Growing can move the elements, so a returned reference must be used at once.
    if (size_t(node) >= status.size()) status.resize(size_t(graph.Size()) + 1024, 0);
    return status[size_t(node)];
  };
  // Best first by the targets left, so a road to a clear is found early.
  auto solvable = [&](int32_t from) -> int8_t {
    if (statusOf(from) != 0) return statusOf(from);
    using TEntry = std::pair<int32_t, int32_t>;  // targets left, node
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> open;
    std::unordered_map<int32_t, bool> seen{{from, true}};
    open.push({graph.TargetsLeft(from), from});
    while (!open.empty()) {
      const int32_t node = open.top().second;
      open.pop();
      for (size_t i = 0; i < graph.PressCount(node); ++i) {
        const TPressGraph::TMove m = graph.Press(node, i);
        if (m.Kind == TPressResult::Cleared) return statusOf(from) = 1;
        if (m.Next < 0 || statusOf(m.Next) == -1 || !seen.emplace(m.Next, true).second) continue;
        if (statusOf(m.Next) == 1) return statusOf(from) = 1;
        // Gives up without marking anything. The size is that of the whole graph, earlier passes
        // included, so a graph already past maxBoards stops at the first undecided board new to
        // this search.
        if (graph.Size() > maxBoards) return 0;
        open.push({graph.TargetsLeft(m.Next), m.Next});
      }
    }
    // Comes only after the queue ran empty: every road from here was followed and none clears, so
    // the whole set is dead, not just the first board.
    for (const auto& [node, unused] : seen) statusOf(node) = -1;
    return -1;
  };
  TFirstPressShare share;
  share.Presses = int(graph.PressCount(0));
  for (size_t i = 0; i < graph.PressCount(0); ++i) {
    const TPressGraph::TMove m = graph.Press(0, i);
    if (m.Kind == TPressResult::Cleared) {
      ++share.KeepSolvable;
    } else if (m.Next >= 0) {
      const int8_t s = solvable(m.Next);
      // A dead end adds to neither count, but its press is still in share.Presses.
      share.KeepSolvable += s == 1;
      share.Unknown += s == 0;
    }
  }
  return share;
}

int PlayRandomTries(TPressGraph& graph, int maxPresses, int tries, uint64_t seed) {
  int wins = 0;
  for (int t = 0; t < tries; ++t) {
    TTryRandom random(seed, t);
    int32_t node = 0;
    for (int p = 0; p < maxPresses && node >= 0; ++p) {
      const size_t count = graph.PressCount(node);
      // No arrow is left to press, and Below needs at least one choice.
      if (count == 0) break;
      const TPressGraph::TMove& m = graph.Press(node, random.Below(count));
      if (m.Kind == TPressResult::Cleared) {
        ++wins;
        break;
      }
      node = m.Next;
    }
  }
  return wins;
}

int PlayGreedyTries(TPressGraph& graph, int maxPresses, int tries, uint64_t seed) {
  int wins = 0;
  std::vector<size_t> choice;
  for (int t = 0; t < tries; ++t) {
    TTryRandom random(seed, t);
    int32_t node = 0;
    for (int p = 0; p < maxPresses; ++p) {
      const std::vector<TPressGraph::TMove>& moves = graph.Presses(node);
      auto safe = [](const TPressGraph::TMove& m) {
        return m.Kind == TPressResult::Settled || m.Kind == TPressResult::Cleared;
      };
      int32_t fewest = graph.TargetsLeft(node);
      for (const auto& m : moves)
        if (safe(m)) fewest = std::min(fewest, m.TargetsLeft);
      choice.clear();
      for (size_t i = 0; i < moves.size(); ++i) {
        if (!safe(moves[i])) continue;
        // With 3 targets left and safe presses leading to 3, 2 and 2, the choice is between the
        // last two. If none goes below 3, any safe press that changes the board will do.
        if (fewest < graph.TargetsLeft(node) ? moves[i].TargetsLeft == fewest : moves[i].Next != node)
          choice.push_back(i);
      }
      if (choice.empty()) break;
      const TPressGraph::TMove& m = moves[choice[random.Below(choice.size())]];
      if (m.Kind == TPressResult::Cleared) {
        ++wins;
        break;
      }
      // Never negative here: choice holds only settled and cleared presses, and a clear has left
      // the loop.
      node = m.Next;
    }
  }
  return wins;
}

TStageRating RateStage(const std::string& stage, const TRatingLimits& limits) {
  TStageRating rating;
  const TSearchResult fewest = SolveStageString(stage, limits.Search);
  rating.Verdict = fewest.Verdict;
  rating.BoardsExplored = fewest.BoardsExplored;
  if (fewest.Verdict != TSearchVerdict::Solved) return rating;
  rating.Presses = fewest.Presses;
  const TPressResult start = SettleStart(stage);
  if (start.Kind != TPressResult::Settled) return rating;  // cleared with no press
  TPressGraph graph(start);
  rating.ReachableBoards = CountReachableBoards(graph, fewest.Presses, limits.MaxReachable);
  const TSolutionCount solutions = CountSolutions(graph, fewest.Presses, limits.MaxSolutions);
  rating.ShortestSolutions = solutions.Count;
  rating.EveryShortestRepeats = solutions.EveryOneRepeats;
  rating.FirstPresses = FirstPressShare(graph, limits.MaxFirstPressBoards);
  rating.Tries = limits.Tries;
  rating.PressLimit = 3 * fewest.Presses + 5;
  rating.RandomWins = PlayRandomTries(graph, rating.PressLimit, limits.Tries, limits.Seed);
  rating.GreedyWins = PlayGreedyTries(graph, rating.PressLimit, limits.Tries, limits.Seed);
  return rating;
}

double Difficulty(const TStageRating& r) {
  if (r.Verdict != TSearchVerdict::Solved || r.Tries <= 0) return 0;
  // A player who never wins in n tries is counted as winning half a try.
  auto rarity = [&](int wins) { return std::log10(double(r.Tries) / std::max(0.5, double(wins))); };
  // First presses whose end is unknown count as not safe.
  const double safeShare =
      r.FirstPresses.Presses > 0 ? double(r.FirstPresses.KeepSolvable) / r.FirstPresses.Presses : 1.0;
  // For 1000 boards, 10 greedy wins and 1 random win in 1000 tries, 5 presses, 1 solution and 2 of
  // 4 first presses safe, the terms are 3 + 2 + 1.5 + 0.5 + 0.15 + 0.5 = 7.65. The floors of 1
  // keep the logarithm and the division away from 0.
  return std::log10(double(std::max<int64_t>(r.ReachableBoards, 1))) + rarity(r.GreedyWins) +
         0.5 * rarity(r.RandomWins) + 0.1 * r.Presses +
         0.5 * std::log10(1.0 + 1.0 / double(std::max<int64_t>(r.ShortestSolutions, 1))) + (1.0 - safeShare);
}
