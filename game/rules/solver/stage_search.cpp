/*
 * Looks for a solution by playing one press at a time, taking open boards in order of presses made
 * plus targets left. Both constructors go through Start, which either finishes at once or opens
 * node 0. Step and Run then repeat PlayOne, which asks NextNode for a board whenever the current
 * one has no arrows left to try. The search ends in Finish, which drops the nodes and leaves only
 * the result.
 */
#include "game/rules/solver/stage_search.h"

#include <algorithm>
#include <chrono>

#include "game/rules/board.h"

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string StateKey(const std::string& board, int32_t targetsLeft) {
  return board + '|' + std::to_string(targetsLeft);
}

}  // namespace

TStageSearch::TStageSearch(const std::string& stage, const TSearchLimits& limits) : limits_(limits) {
  startedNs_ = NowNs();
  const TPressResult start = SettleStart(stage);
  result_.Work = start.Frames;
  Start(start);
}

TStageSearch::TStageSearch(const TPressResult& from, const TSearchLimits& limits) : limits_(limits) {
  startedNs_ = NowNs();
  Start(from);
}

void TStageSearch::Start(const TPressResult& from) {
  if (from.Kind == TPressResult::Cleared) return Finish(TSearchVerdict::Solved);
  if (from.Kind != TPressResult::Settled) return Finish(TSearchVerdict::Unsolvable);
  nodes_.push_back({StateKey(from.Board, from.TargetsLeft), from.TargetsLeft, 0, -1, {}});
  // The map's key is a view into the node's own Key, not a copy. It stays valid because a deque
  // does not move its elements on push_back.
  bestNode_.emplace(nodes_.back().Key, 0);
  open_.push({from.TargetsLeft, 0, 0});
  result_.BoardsSeen = 1;
}

bool TStageSearch::Step(int64_t work) {
  const int64_t until = result_.Work + std::max<int64_t>(work, 1);
  while (!Done() && result_.Work < until) PlayOne();
  return Done();
}

void TStageSearch::Run() {
  while (!Done()) PlayOne();
}

// Empties nodes_, so no reference into it may be used afterwards; callers return at once. The map
// goes before the strings its keys view, and done_ is stored last so that a thread seeing it true
// also sees the final result.
void TStageSearch::Finish(TSearchVerdict verdict) {
  result_.Verdict = verdict;
  bestNode_.clear();
  nodes_.clear();
  open_ = {};
  arrows_.clear();
  done_.store(true, std::memory_order_release);
}

bool TStageSearch::OverLimits() {
  if (stopRequested_.load(std::memory_order_relaxed)) return true;
  if (limits_.MaxBoards > 0 && result_.BoardsSeen > limits_.MaxBoards) return true;
  if (limits_.MaxWork > 0 && result_.Work >= limits_.MaxWork) return true;
  // The clock is read only while the number of expanded boards is a multiple of 64, so a time
  // limit can be overrun a little.
  if (limits_.MaxSeconds > 0 && (result_.BoardsExplored & 63) == 0)
    return double(NowNs() - startedNs_) * 1e-9 > limits_.MaxSeconds;
  return false;
}

// Takes the best open board to expand; false when none is left.
bool TStageSearch::NextNode() {
  while (!open_.empty()) {
    const TOpenEntry entry = open_.top();
    open_.pop();
    const TNode& node = nodes_[size_t(entry.Node)];
    // Entries cannot be removed from inside the queue, so one whose board was reached again in
    // fewer presses stays there and is skipped here.
    if (bestNode_.at(node.Key) != entry.Node) continue;  // a shorter road replaced it
    ++result_.BoardsExplored;
    expanding_ = entry.Node;
    board_ = node.Key.substr(0, size_t(BoardSize));
    arrows_ = ArrowCells(board_);
    nextArrow_ = 0;
    return true;
  }
  return false;
}

void TStageSearch::PlayOne() {
  if (OverLimits()) return Finish(TSearchVerdict::Unknown);
  if (expanding_ < 0 || nextArrow_ >= arrows_.size()) {
    if (!NextNode())
      return Finish(result_.MultiHitPresses > 0 ? TSearchVerdict::Unknown : TSearchVerdict::Unsolvable);
    return;
  }
  const TNode& node = nodes_[size_t(expanding_)];
  const int32_t targets = node.TargetsLeft;
  const int g = node.G;
  const TCell cell = arrows_[nextArrow_++];
  TPressResult after = PlayPress(board_, targets, cell);
  result_.Work += after.Frames;
  // Counted before failed presses are dropped. Going from 5 targets to 3 in one press counts, as
  // the bound would have asked for 2 presses.
  if (targets - after.TargetsLeft > 1) ++result_.MultiHitPresses;
  if (after.Kind == TPressResult::Endless) ++result_.EndlessPresses;
  if (after.Kind == TPressResult::Failed || after.Kind == TPressResult::Endless) return;
  if (after.Kind == TPressResult::Cleared) {
    // Every open board needs at least its F presses, and this road is no
    // longer than the F of the board being expanded: it is shortest.
    result_.Solution = PathTo(expanding_, cell);
    result_.Presses = g + 1;
    return Finish(result_.MultiHitPresses > 0 ? TSearchVerdict::Unknown : TSearchVerdict::Solved);
  }
  std::string key = StateKey(after.Board, after.TargetsLeft);
  auto known = bestNode_.find(key);
  // Only a strictly shorter road to a known board gets past this; it then becomes a new node and
  // the board is opened again.
  if (known != bestNode_.end() && nodes_[size_t(known->second)].G <= g + 1) return;
  const int64_t parent = expanding_;
  nodes_.push_back({std::move(key), after.TargetsLeft, g + 1, parent, cell});
  const int64_t index = int64_t(nodes_.size()) - 1;
  if (known != bestNode_.end()) {
    // Erased rather than overwritten, so that the new entry's key views the new node; emplace
    // would leave an existing entry as it was.
    bestNode_.erase(known);
  } else {
    ++result_.BoardsSeen;
  }
  bestNode_.emplace(nodes_.back().Key, index);
  // A board reached by the second press with 3 targets left gets F = 2 + 3 = 5.
  open_.push({g + 1 + after.TargetsLeft, g + 1, index});
}

// Follows Parent back to the start, whose Parent is -1, collecting moves last to first, then
// reverses them. The start's own Move is never added.
std::vector<TCell> TStageSearch::PathTo(int64_t index, TCell last) const {
  std::vector<TCell> path{last};
  for (int64_t i = index; nodes_[size_t(i)].Parent >= 0; i = nodes_[size_t(i)].Parent)
    path.push_back(nodes_[size_t(i)].Move);
  std::reverse(path.begin(), path.end());
  return path;
}

TSearchResult SolveStageString(const std::string& stage, const TSearchLimits& limits) {
  TStageSearch search(stage, limits);
  search.Run();
  return search.Result();
}

TSearchResult SolveFrom(const TPressResult& from, const TSearchLimits& limits) {
  TStageSearch search(from, limits);
  search.Run();
  return search.Result();
}
