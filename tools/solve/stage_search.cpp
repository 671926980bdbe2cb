/*
 * Finds a shortest list of presses by a best-first (A*) search over boards at rest. PlayPress
 * gives each successor by running the game's own frame rules on a fresh state until nothing moves.
 * The targets left serve as the lower bound on presses to come, which holds only while one press
 * dissolves at most one target; presses that break this are counted and turn the verdict into
 * Unknown.
 */
#include "tools/solve/stage_search.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <queue>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "game/rules/board.h"
#include "game/rules/drop_rules.h"

namespace {

// Drops move at the top speed: with one drop at a time the speed changes
// how long a press takes, never what it does.
constexpr int32_t SearchSpeed = 9;
// A press whose play has not settled after this many frames is taken as
// endless (a drop circling among arrows) and counted as a dead end.
constexpr int FrameCap = 200000;

bool AnyDropLive(const TGameState& gs) {
  for (int slot = 1; slot <= 4; ++slot)
    if (gs.DropDir[slot] > 0) return true;
  return false;
}

// Failure and clearing are tested before rest, so a finished board is not taken for one that
// merely settled. A board still holding an '8' is not at rest even without live drops. Coming to
// rest leaves Kind at its initial value.
TPressResult RunUntilSettled(TGameState& gs) {
  TPressResult result;
  for (int frame = 0;; ++frame) {
    if (gs.Outcome == ocFailed) { result.Kind = TPressResult::Failed; break; }
    if (gs.Outcome == ocCleared) { result.Kind = TPressResult::Cleared; break; }
    if (!AnyDropLive(gs) && gs.Board.find('8') == std::string::npos) break;
    if (frame >= FrameCap) { result.Kind = TPressResult::Endless; break; }
    PlayFrameRules(gs);
  }
  result.Board = gs.Board;
  result.TargetsLeft = gs.TargetsLeft;
  return result;
}

// The map in SolveStageString keeps views into Key, so nodes must not move or change once stored;
// a deque that only grows at the end ensures that. Parent is an index, -1 for the start.
struct TNode {
  std::string Key;  // board, then the targets left
  int32_t TargetsLeft;
  int G;
  int64_t Parent;
  TCell Move;
};

// The target count is part of the key, so equal boards with different counts stay separate states.
std::string StateKey(const std::string& board, int32_t targetsLeft) {
  return board + '|' + std::to_string(targetsLeft);
}

struct TOpenEntry {
  int F, G;
  int64_t Node;
  // Lowest F first; among equals the deepest, so a straight road is walked
  // at once instead of widening every level.
  bool operator<(const TOpenEntry& o) const {
    // priority_queue hands out its largest entry, so a higher F has to compare as smaller. With F
    // 9, an entry of G 6 comes before one of G 2; full ties go to the older node, which keeps
    // results repeatable.
    if (F != o.F) return F > o.F;
    if (G != o.G) return G < o.G;
    return Node > o.Node;
  }
};

// `last` is the clearing press, which never gets a node of its own. The walk stops at the start
// node, whose Move is empty.
std::vector<TCell> PathTo(const std::deque<TNode>& nodes, int64_t index, TCell last) {
  std::vector<TCell> path{last};
  for (int64_t i = index; nodes[i].Parent >= 0; i = nodes[i].Parent) path.push_back(nodes[i].Move);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

TPressResult SettleStart(const std::string& stage) {
  TGameState gs;
  gs.Stage = 0;
  gs.EditStage = stage;
  gs.Speed = SearchSpeed;
  StartStage(gs);
  gs.Scene = scPlay;
  return RunUntilSettled(gs);
}

// Board and target count are all that carries over from one press to the next, which is why they
// suffice as a search key. The mouse is put on the cell's top left pixel: column 3 becomes x 96.
TPressResult PlayPress(const std::string& board, int32_t targetsLeft, TCell cell) {
  TGameState gs;
  gs.Scene = scPlay;
  gs.Board = board;
  gs.TargetsLeft = targetsLeft;
  gs.Outcome = ocPlaying;
  gs.Speed = SearchSpeed;
  gs.MouseX = cell.Col * 32;
  gs.MouseY = cell.Row * 32;
  LaunchDrop(gs);
  return RunUntilSettled(gs);
}

TSearchResult SolveStageString(const std::string& stage, const TSearchLimits& limits) {
  TSearchResult result;
  const auto started = std::chrono::steady_clock::now();
  TPressResult start = SettleStart(stage);
  // A stage that clears itself is solved with no press; one that fails or never settles has no
  // board to search from.
  if (start.Kind == TPressResult::Cleared) {
    result.Verdict = TSearchVerdict::Solved;
    return result;
  }
  if (start.Kind != TPressResult::Settled) {
    result.Verdict = TSearchVerdict::Unsolvable;
    return result;
  }

  std::deque<TNode> nodes;
  std::unordered_map<std::string_view, int64_t> bestNode;
  std::priority_queue<TOpenEntry> open;
  nodes.push_back({StateKey(start.Board, start.TargetsLeft), start.TargetsLeft, 0, -1, {}});
  bestNode.emplace(nodes.back().Key, 0);
  open.push({start.TargetsLeft, 0, 0});
  result.BoardsSeen = 1;

  bool stopped = false;
  while (!open.empty()) {
    const TOpenEntry entry = open.top();
    open.pop();
    const TNode& node = nodes[entry.Node];
    if (bestNode.at(node.Key) != entry.Node) continue;  // a shorter road replaced it
    ++result.BoardsExplored;
    // The clock is read once every 64 boards, so a short search may finish without looking at the
    // time limit.
    if ((result.BoardsExplored & 63) == 0 && limits.MaxSeconds > 0) {
      std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
      if (spent.count() > limits.MaxSeconds) { stopped = true; break; }
    }
    const std::string board = node.Key.substr(0, BoardSize);
    const int32_t targets = node.TargetsLeft;
    const int g = node.G;
    for (int row = 0; row < BoardRows; ++row) {
      for (int col = 0; col < BoardCols; ++col) {
        const char tile = board[BoardIndex(col, row)];
        if (tile < '2' || tile > '5') continue;
        const TCell cell{col, row};
        TPressResult after = PlayPress(board, targets, cell);
        // Going from 5 targets to 3 counts. This comes before failed and endless presses are
        // dropped, so even those make the result unproven.
        if (targets - after.TargetsLeft > 1) ++result.MultiHitPresses;
        if (after.Kind == TPressResult::Endless) ++result.EndlessPresses;
        if (after.Kind == TPressResult::Failed || after.Kind == TPressResult::Endless) continue;
        if (after.Kind == TPressResult::Cleared) {
          // Every open board needs at least its F presses, and this road is
          // no longer than the F of the board just taken: it is shortest.
          result.Verdict = result.MultiHitPresses > 0 ? TSearchVerdict::Unknown : TSearchVerdict::Solved;
          result.Solution = PathTo(nodes, entry.Node, cell);
          result.Presses = g + 1;
          return result;
        }
        std::string key = StateKey(after.Board, after.TargetsLeft);
        auto known = bestNode.find(key);
        // A road of equal length adds nothing; only a strictly shorter one replaces the known
        // node.
        if (known != bestNode.end() && nodes[known->second].G <= g + 1) continue;
        nodes.push_back({std::move(key), after.TargetsLeft, g + 1, entry.Node, cell});
        const int64_t index = int64_t(nodes.size()) - 1;
        if (known != bestNode.end()) {
          // The old entry must go first, since emplace would keep it. Its node stays in the deque
          // because children may name it as parent, and its queue entry is skipped when taken.
          bestNode.erase(known);
        } else {
          ++result.BoardsSeen;
        }
        bestNode.emplace(nodes.back().Key, index);
        // Three presses made and four targets left give F 7.
        open.push({g + 1 + after.TargetsLeft, g + 1, index});
        // The scan of this board still finishes, so a clearing press among its remaining cells is
        // returned despite the limit.
        if (limits.MaxBoards > 0 && result.BoardsSeen > limits.MaxBoards) stopped = true;
      }
    }
    if (stopped) break;
  }
  // Running out of boards proves a stage unsolvable only if no limit stopped the search and no
  // press hit several targets.
  result.Verdict = stopped || result.MultiHitPresses > 0 ? TSearchVerdict::Unknown
                                                         : TSearchVerdict::Unsolvable;
  return result;
}

std::string FormatCells(const std::vector<TCell>& cells) {
  std::string text;
  for (const TCell& c : cells) {
    if (!text.empty()) text += ' ';
    text += '(' + std::to_string(c.Col) + ',' + std::to_string(c.Row) + ')';
  }
  return text;
}

// Reads what FormatCells writes; empty text gives an empty list.
std::vector<TCell> ParseCells(const std::string& text) {
  std::vector<TCell> cells;
  size_t i = 0;
  // Reads one to three digits up to `end` and moves the shared `i` past it. Signs are refused, so
  // the range check below needs only upper bounds.
  auto number = [&](char end) {
    size_t stop = text.find(end, i);
    if (stop == std::string::npos || stop == i) throw std::invalid_argument("bad cell list: " + text);
    int value = 0;
    for (size_t k = i; k < stop; ++k) {
      if (text[k] < '0' || text[k] > '9' || stop - i > 3) throw std::invalid_argument("bad cell list: " + text);
      value = value * 10 + (text[k] - '0');
    }
    i = stop + 1;
    return value;
  };
  while (i < text.size()) {
    if (text[i] == ' ') { ++i; continue; }
    if (text[i] != '(') throw std::invalid_argument("bad cell list: " + text);
    ++i;
    TCell c;
    c.Col = number(',');
    c.Row = number(')');
    if (c.Col >= BoardCols || c.Row >= BoardRows) throw std::invalid_argument("cell off the board: " + text);
    cells.push_back(c);
  }
  return cells;
}
