// muruka2-stage-maker: grows a hand-made idea board into a stage of a given
// band. It changes a few cells near the board's own tiles at a time, rates
// every candidate with the solver's rating and keeps the changes that bring
// it nearer the band's thresholds without losing the idea's solvability.
// Run by hand; what it prints is a candidate to read, not a stage to paste
// blindly.
//   muruka2-stage-maker [options] IDEA.txt
// IDEA.txt: 12 lines of 18 digits (stage rows); text after the 18th
// character and lines starting with '#' are ignored. A '.' is an empty cell
// the maker may fill; a '0' stays empty; every other digit stays as drawn
// unless --free is given.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rules/board.h"
#include "game/rules/solver/rating.h"

namespace {

struct TBand {
  int MinPresses = 2, MaxPresses = 12;
  int64_t MinReachable = 0;
  int MaxGreedy = 1000000, MaxRandom = 1000000;  // wins out of Tries
  int Tries = 200;
  bool Hazards = true;     // may place hazards
  bool Targets = false;    // may place targets
  double MaxDifficulty = 1e9;
  int MaxTiles = 216;      // a budget of tiles keeps a grown board plain
};

struct TIdea {
  std::string Stage;            // '.' turned to '0'
  std::vector<int> Free;        // cells the maker may change
};

TIdea ReadIdea(const std::string& path, bool freeAll) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::string line, rows;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.size() < size_t(StageCols))
      throw std::runtime_error(path + ": a row shorter than " + std::to_string(StageCols) + " cells");
    rows += line.substr(0, size_t(StageCols));
  }
  if (rows.size() != size_t(StageLength))
    throw std::runtime_error(path + ": not " + std::to_string(StageRows) + " rows");
  TIdea idea;
  for (int i = 0; i < StageLength; ++i) {
    const char c = rows[size_t(i)];
    if (c == '.' || (freeAll && c != '0' && c != '7')) idea.Free.push_back(i);
    else if (c < '0' || c > '7') throw std::runtime_error(path + ": a cell that is not a tile");
    idea.Stage += c == '.' ? '0' : c;
  }
  return idea;
}

struct TScored {
  std::string Stage;
  TStageRating Rating;
  double Score = -1e18;
  bool Meets = false;
};

TScored Score(const std::string& stage, const TBand& band) {
  TScored s;
  s.Stage = stage;
  TRatingLimits limits;
  limits.Search.MaxBoards = 60000;
  limits.MaxReachable = std::max<int64_t>(band.MinReachable * 4, 2000);
  limits.MaxSolutions = 100;
  limits.MaxFirstPressBoards = 20000;
  limits.Tries = band.Tries;
  s.Rating = RateStage(stage, limits);
  const TStageRating& r = s.Rating;
  if (r.Verdict != TSearchVerdict::Solved) return s;
  double miss = 0;
  if (r.Presses < band.MinPresses) miss += band.MinPresses - r.Presses;
  if (r.Presses > band.MaxPresses) miss += 2.0 * (r.Presses - band.MaxPresses);
  if (r.ReachableBoards < band.MinReachable)
    miss += std::log10(double(band.MinReachable) / double(std::max<int64_t>(r.ReachableBoards, 1))) * 2;
  if (r.GreedyWins > band.MaxGreedy) miss += double(r.GreedyWins - band.MaxGreedy) / band.Tries * 10;
  if (r.RandomWins > band.MaxRandom) miss += double(r.RandomWins - band.MaxRandom) / band.Tries * 10;
  if (r.EveryShortestRepeats) miss += 1;
  const double d = Difficulty(r);
  if (d > band.MaxDifficulty) miss += d - band.MaxDifficulty;
  s.Meets = miss == 0;
  // Fewer tiles read more plainly: once the band is met, a board is better
  // for each tile it does without.
  int tiles = 0;
  for (char c : stage) tiles += c != '0';
  s.Score = s.Meets ? 10 + 0.2 * std::min(d, band.MaxDifficulty) - 0.15 * tiles : -3 * miss - 0.05 * tiles;
  return s;
}

void Print(const TScored& s) {
  const TStageRating& r = s.Rating;
  for (int row = 0; row < StageRows; ++row)
    std::printf("    \"%s\"\n", s.Stage.substr(size_t(row * StageCols), size_t(StageCols)).c_str());
  std::printf("  presses %d reachable %lld shortest %lld%s random %d greedy %d /%d difficulty %.2f %s\n",
              r.Presses, (long long)r.ReachableBoards, (long long)r.ShortestSolutions,
              r.EveryShortestRepeats ? " (all repeat)" : "", r.RandomWins, r.GreedyWins, r.Tries, Difficulty(r),
              s.Meets ? "MEETS" : "misses");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  TBand band;
  int iterations = 300;
  uint64_t seed = 1;
  bool freeAll = false;
  std::string path;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      auto next = [&]() -> long long {
        if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
        return std::stoll(argv[++i]);
      };
      if (arg == "--min-presses") band.MinPresses = int(next());
      else if (arg == "--max-presses") band.MaxPresses = int(next());
      else if (arg == "--min-reachable") band.MinReachable = next();
      else if (arg == "--max-greedy") band.MaxGreedy = int(next());
      else if (arg == "--max-random") band.MaxRandom = int(next());
      else if (arg == "--tries") band.Tries = int(next());
      else if (arg == "--max-difficulty") band.MaxDifficulty = double(next()) / 100.0;
      else if (arg == "--max-tiles") band.MaxTiles = int(next());
      else if (arg == "--no-hazards") band.Hazards = false;
      else if (arg == "--targets") band.Targets = true;
      else if (arg == "--free") freeAll = true;
      else if (arg == "--iterations") iterations = int(next());
      else if (arg == "--seed") seed = uint64_t(next());
      else if (!arg.empty() && arg[0] == '-') throw std::runtime_error("unknown option " + arg);
      else path = arg;
    }
    if (path.empty()) throw std::runtime_error("usage: muruka2-stage-maker [options] IDEA.txt");
    const TIdea idea = ReadIdea(path, freeAll);
    std::mt19937_64 rng(seed);
    TScored best = Score(idea.Stage, band);
    std::printf("idea:\n");
    Print(best);
    if (idea.Free.empty()) return best.Meets ? 0 : 1;
    std::string palette = "000011112345";
    if (band.Hazards) palette += "66";
    if (band.Targets) palette += "7";
    TScored current = best;
    for (int it = 0; it < iterations; ++it) {
      std::string cand = current.Stage;
      if (rng() % 3 == 0) {
        // Move a tile to another free cell: under a tight budget the board
        // still rearranges.
        const int from = idea.Free[rng() % idea.Free.size()], to = idea.Free[rng() % idea.Free.size()];
        std::swap(cand[size_t(from)], cand[size_t(to)]);
      } else {
        const int changes = 1 + int(rng() % 2);
        for (int k = 0; k < changes; ++k) {
          const int cell = idea.Free[rng() % idea.Free.size()];
          cand[size_t(cell)] = palette[rng() % palette.size()];
        }
      }
      if (cand == current.Stage) continue;
      if (std::count_if(cand.begin(), cand.end(), [](char c) { return c != '0'; }) > band.MaxTiles) continue;
      const TScored s = Score(cand, band);
      if (s.Score >= current.Score - 0.05) current = s;
      if (s.Score > best.Score) {
        best = s;
        std::printf("iteration %d:\n", it);
        Print(best);
      }
    }
    // Last, every tile the band does without goes: a plainer board.
    for (bool pruned = best.Meets; pruned;) {
      pruned = false;
      for (int cell : idea.Free) {
        const char tile = best.Stage[size_t(cell)];
        if (tile == '0') continue;
        // Built-in stages keep their blocks, and a hazard stage its hazards.
        if ((tile == '1' || tile == '6') && std::count(best.Stage.begin(), best.Stage.end(), tile) == 1) continue;
        std::string cand = best.Stage;
        cand[size_t(cell)] = '0';
        const TScored s = Score(cand, band);
        if (s.Meets) {
          best = s;
          pruned = true;
        }
      }
    }
    std::printf("pruned:\n");
    Print(best);
    return best.Meets ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "muruka2-stage-maker: %s\n", e.what());
    return 2;
  }
}
