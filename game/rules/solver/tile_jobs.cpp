/*
 * Lists the press sequences that clear a stage, replays given sequences to see which tiles they
 * use, and counts the targets a first press can take without lengthening the solution.
 * ShortestSolutions and FreeShots work on the press graph, while TileJobs plays real frames with a
 * TJobWatcher attached. The watcher and TileJobs share two tables: the tile id at each board cell,
 * and a busy flag for each id.
 */
#include "game/rules/solver/tile_jobs.h"

#include <algorithm>

#include "game/rules/board.h"
#include "game/rules/drop_rules.h"
#include "game/rules/solver/timed_search.h"

namespace {

// Watches each drop just before it moves: the cell it is about to reach is
// read as the rules will read it (earlier slots of the frame already done).
class TJobWatcher : public TPlayPainter {
 public:
  // Keeps references only, so the play state and both tables must outlive the watcher, and it sees
  // the board as it changes during a frame.
  TJobWatcher(const TPlayState& play, std::vector<int>& tileAt, std::vector<bool>& busy)
      : play_(play), tileAt_(tileAt), busy_(busy) {}
  void DrawDrop(int x, int y, int dir) override {
    int32_t nx = x, ny = y;
    MoveDrop(dir, play_.Speed, nx, ny);
    int col = 0, row = 0;
    ReachedCell(nx, ny, dir, col, row);
    if (!InsideBoard(col, row)) return;
    const int at = BoardIndex(col, row);
    const char cell = play_.Board[size_t(at)];
    if (cell == TileBlock || cell == TileTarget) Mark(at);
    if (IsArrow(cell)) {
      Mark(at);
      int destCol = col, destRow = row;
      StepCell(dir, destCol, destRow);
      if (!InsideBoard(destCol, destRow)) return;
      const int dest = BoardIndex(destCol, destRow);
      // The id follows the pushed arrow to the next cell, so later contacts there mark the same
      // original tile.
      tileAt_[size_t(dest)] = tileAt_[size_t(at)];
      tileAt_[size_t(at)] = -1;
    }
  }
  void DrawBoardCell(int, int, char) override {}
  void Mark(int at) {
    // An id of -1 means no tile is tracked at this cell, so there is nothing to mark.
    if (tileAt_[size_t(at)] >= 0) busy_[size_t(tileAt_[size_t(at)])] = true;
  }

 private:
  const TPlayState& play_;
  std::vector<int>& tileAt_;
  std::vector<bool>& busy_;
};

}  // namespace

TShortestSolutions ShortestSolutions(TPressGraph& graph, int presses, size_t cap) {
  TShortestSolutions found;
  std::vector<TCell> path;
  // Depth first in press order; a board whose targets cannot all go in the
  // presses left is not entered.
  auto walk = [&](auto&& self, int32_t node) -> void {
    const int depth = int(path.size());
    for (const TPressGraph::TMove& m : graph.Presses(node)) {
      if (found.Capped) return;
      const bool last = depth + 1 == presses;
      // The last press must clear, and earlier ones must settle on a board that can still be
      // finished at one target per press. With 4 presses, a first press leaving 3 targets is
      // skipped (1 + 3 > 4), while one leaving 2 is entered.
      if (last ? m.Kind != TPressResult::Cleared
               : (m.Next < 0 || depth + 1 + graph.TargetsLeft(m.Next) > presses))
        continue;
      path.push_back(m.Cell);
      if (last) {
        // Set only when a solution beyond the cap turns up, so exactly `cap` solutions leave
        // Capped false. Once set, every level of the walk stops.
        if (found.Solutions.size() >= cap) found.Capped = true;
        else found.Solutions.push_back(path);
      } else {
        self(self, m.Next);
      }
      path.pop_back();
    }
  };
  if (presses >= 1) walk(walk, 0);
  return found;
}

TTileJobs TileJobs(const std::string& stage, const std::vector<std::vector<TCell>>& solutions,
                   const std::vector<std::vector<int32_t>>& waits) {
  TTileJobs jobs;
  std::vector<int> startTiles(size_t(BoardSize), -1);
  for (int row = 1; row <= StageRows; ++row)
    for (int col = 1; col <= StageCols; ++col)
      if (size_t(StageIndex(col, row)) < stage.size() && stage[size_t(StageIndex(col, row))] != TileEmpty)
        startTiles[size_t(BoardIndex(col, row))] = jobs.Tiles++;
  std::vector<bool> busy(size_t(jobs.Tiles), false);
  const TPressResult start = SettleStart(stage);
  for (size_t s = 0; s < solutions.size(); ++s) {
    const bool timed = s < waits.size();
    TPlayState play;
    play.Speed = timed ? TimedSpeed : 9;
    play.Board = start.Board;
    play.TargetsLeft = start.TargetsLeft;
    // Each replay starts from fresh positions, since pushes rearrange them, but busy is shared: a
    // tile used in one solution is not idle.
    std::vector<int> tileAt = startTiles;
    TJobWatcher watcher(play, tileAt, busy);
    for (size_t i = 0; i < solutions[s].size() && play.Outcome == ocPlaying; ++i) {
      const TCell cell = solutions[s][i];
      // Marked before the launch, by the cell's current occupant, which may be an arrow pushed
      // there earlier.
      watcher.Mark(BoardIndex(cell.Col, cell.Row));
      LaunchDrop(play, cell.Col * CellPixels, cell.Row * CellPixels);
      for (int64_t f = 0; play.Outcome == ocPlaying; ++f) {
        // A timed press plays exactly its wait, or no frames if none is given; an untimed one
        // plays until the board settles.
        if (timed ? f >= (i < waits[s].size() ? waits[s][i] : 0) : Settled(play)) break;
        PlayFrameRules(play, &watcher);
      }
    }
  }
  jobs.Idle = int(std::count(busy.begin(), busy.end(), false));
  return jobs;
}

int FreeShots(TPressGraph& graph, int fewest, const TSearchLimits& limits) {
  std::vector<int> free;
  const std::string& board = graph.Board(0);
  for (const TPressGraph::TMove& m : graph.Presses(0)) {
    const bool cleared = m.Kind == TPressResult::Cleared;
    if (!cleared && (m.Next < 0 || graph.TargetsLeft(m.Next) >= graph.TargetsLeft(0))) continue;
    if (!cleared) {
      // Kind keeps its default here, and the search started by SolveFrom reads it first.
      TPressResult after;
      after.Board = graph.Board(m.Next);
      after.TargetsLeft = graph.TargetsLeft(m.Next);
      const TSearchResult rest = SolveFrom(after, limits);
      // With `fewest` 4 the rest must take exactly 3 presses. A search that stops at its limits is
      // Unknown, so its press adds nothing to the count.
      if (rest.Verdict != TSearchVerdict::Solved || rest.Presses != fewest - 1) continue;
    } else if (fewest != 1) {
      continue;
    }
    // The targets gone from the board (a cleared stage: all of them).
    for (size_t i = 0; i < board.size(); ++i) {
      if (board[i] != TileTarget) continue;
      // `cleared` is tested first because a clearing press has Next -1 and no board to look up.
      if (cleared || graph.Board(m.Next)[i] != TileTarget) free.push_back(int(i));
    }
  }
  std::sort(free.begin(), free.end());
  // Several presses may take the same target, which counts once: cells 40, 52 and 40 give 2.
  return int(std::unique(free.begin(), free.end()) - free.begin());
}
