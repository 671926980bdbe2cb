// muruka2-solve: proves stages solvable and finds their fewest presses.
//   muruka2-solve [--max-boards N] [--max-seconds S] STAGE|--all
//   muruka2-solve --rate [--tries N] [--seed S] STAGE|--all
//   muruka2-solve --picture OUT.png STAGE
//   muruka2-solve --picture FOLDER --all
//   muruka2-solve --code STAGE|--all
//   muruka2-solve --rows --all
// A STAGE is a built-in stage's number, a stage file, a stage code or link,
// or a line of 216 digits.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "editor/stage_code.h"
#include "editor/stage_file.h"
#include "game/rules/board.h"
#include "game/rules/solver/rating.h"
#include "game/rules/solver/stage_search.h"
#include "game/rules/solver/tile_jobs.h"
#include "game/rules/solver/timed_search.h"
#include "game/rules/stage_solutions.h"
#include "game/rules/stage_table.h"
#include "tools/solve/picture.h"

namespace {

// The return after the switch covers a value outside the three enumerators. Callers hand the
// result straight to %s, so it must never be null.
const char* VerdictText(TSearchVerdict v) {
  switch (v) {
    case TSearchVerdict::Solved: return "solved";
    case TSearchVerdict::Unsolvable: return "unsolvable";
    case TSearchVerdict::Unknown: return "unknown";
  }
  return "?";
}

// The two counters are independent: one search can print both lines, and prints nothing when both
// are zero. The casts make the arguments fit %lld whatever integer type the counters have.
void PrintWarnings(const std::string& name, const TSearchResult& r) {
  if (r.MultiHitPresses > 0)
    std::printf("%s: warning: %lld presses dissolved more than one target; fewest presses not proven\n",
                name.c_str(), (long long)r.MultiHitPresses);
  if (r.EndlessPresses > 0)
    std::printf("%s: note: %lld presses never settled and were taken as dead ends\n", name.c_str(),
                (long long)r.EndlessPresses);
}

// Unknown has two causes and the middle branch names only one. When presses hit several targets,
// the verdict falls through to the plain last branch, so the limit is not blamed, and
// PrintWarnings gives the reason below it.
void PrintOne(const std::string& name, const TSearchResult& r) {
  if (r.Verdict == TSearchVerdict::Solved) {
    std::printf("%s: solved in %d presses: %s\n", name.c_str(), r.Presses, FormatCells(r.Solution).c_str());
  } else if (r.Verdict == TSearchVerdict::Unknown && r.MultiHitPresses == 0) {
    std::printf("%s: unknown (stopped at the board or time limit)\n", name.c_str());
  } else {
    std::printf("%s: %s\n", name.c_str(), VerdictText(r.Verdict));
  }
  std::printf("boards explored: %lld (%lld distinct boards seen)\n", (long long)r.BoardsExplored,
              (long long)r.BoardsSeen);
  PrintWarnings(name, r);
}

// Prints to stderr and gives 2, so a caller can end with `return Usage()`; --help ignores that
// value and exits 0. The two StageCount arguments fill the placeholders in text order: first the
// last picture's name, then the range of stage numbers.
int Usage() {
  std::fprintf(stderr,
               "usage: muruka2-solve [--max-boards N] [--max-seconds S] STAGE|--all\n"
               "       muruka2-solve --rate [--tries N] [--seed S] [--max-boards N] STAGE|--all\n"
               "       muruka2-solve --picture OUT.png STAGE\n"
               "       muruka2-solve --picture FOLDER --all    (stage-01.png .. stage-%02d.png)\n"
               "       muruka2-solve --code STAGE|--all\n"
               "       muruka2-solve --rows [--max-boards N] --all\n"
               "  STAGE         a built-in stage number 1..%d, a stage file (FILE.zbo: its first\n"
               "                line must be 216 digits), a stage code (M2A...) or a link to one\n"
               "                (...#stage=M2A...), or the stage's line of 216 digits\n"
               "  --all         every built-in stage, as a table\n"
               "  --max-boards  give up with \"unknown\" after N distinct boards (default 1000000, 0 = no limit)\n"
               "  --max-seconds give up with \"unknown\" after S seconds per stage (default: no limit)\n"
               "  --rate        how hard: boards within the fewest presses, shortest solutions,\n"
               "                safe first presses, the random and safe greedy players; then the\n"
               "                fewest with presses made while drops fly (timed, at speed 1), the\n"
               "                idle tiles (no shortest solution presses, pushes, stops a drop at\n"
               "                or dissolves them) and the free shots (targets one first press\n"
               "                dissolves at no cost to the fewest)\n"
               "  --tries       tries of each player (default 200)\n"
               "  --seed        the players' seed (default 1)\n"
               "  --picture     draw the board as the game does, 640 x 448, as PNG\n"
               "  --code        print the stage's code, to share it in one line\n"
               "  --rows        the rows of game/rules/stage_solutions.cpp: fewest presses, one\n"
               "                shortest solution and the rating (RatingTries tries, seed 1)\n"
               "Exit status 0 when every stage asked for is solved, 1 when one is unsolvable\n"
               "or unknown, 2 on a usage, file or stage code error (--code: 0 once printed).\n",
               int(StageCount), int(StageCount));
  return 2;
}

// strtod must consume the whole text: "1e6" gives 1000000, while "12x" stops at the x and fails.
// Negative numbers and NaN fail the comparison with 0. `value` is overwritten even when the result
// is false, so use it only after true.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && value >= 0;
}

// Tells a built-in stage number from the other kinds of STAGE. The limit of three characters keeps
// a line of 216 digits from being read as a number, and keeps atoi within range. "0" and "999"
// pass here; main checks them against StageCount.
bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A count that may have passed its cap: "cap+" then.
std::string Capped(int64_t value, int64_t cap) {
  // A value equal to the cap is still exact: with a cap of 1000, 1000 prints as "1000" and 1001 as
  // "1000+".
  return value > cap ? std::to_string(cap) + "+" : std::to_string(value);
}

// Share(3, 8) gives "3/8  37.5%". The 100.0 comes first so that the division is done in floating
// point, and a whole of 0 shows 0.0 instead of dividing by it.
std::string Share(int part, int whole) {
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d %5.1f%%", part, whole, whole > 0 ? 100.0 * part / whole : 0.0);
  return text;
}

// These column widths repeat those in PrintRatingRow's format, where numbers take the place of
// some strings. Change both together or the table no longer lines up.
void PrintRatingHeader() {
  std::printf("%5s  %7s  %9s  %8s  %8s  %7s  %17s  %17s  %17s  %10s  %6s  %8s  %4s\n", "stage", "presses",
              "reachable", "explored", "shortest", "repeats", "safe first", "random", "safe greedy", "difficulty",
              "timed", "idle", "free");
}

// Shortest solutions followed for the idle tiles; past it the count is an
// upper bound.
constexpr size_t IdleSolutionCap = 2000;

// The timed fewest ("a-b" when the search stopped with only its floor a
// known), the idle tiles ("~" when counted over the one timed solution as
// the timed fewest is lower, "<=" over capped solutions) and the free shots.
struct TTimedColumns {
  std::string Timed, Idle, Free, Note;
};

// Runs the settled search first, because its result is an input of the timed search and its press
// count is the yardstick for the idle tiles and free shots. All four texts stay empty when the
// stage has no settled solution to compare with.
TTimedColumns TimedColumns(const std::string& stage, const TRatingLimits& limits) {
  TTimedColumns out;
  const TSearchResult settled = SolveStageString(stage, limits.Search);
  TSearchLimits timedLimits = limits.Search;
  // The timed search keeps the caller's board limit but not its seconds, so --max-seconds does not
  // cut this part short.
  timedLimits.MaxSeconds = 0;
  const TSearchResult timed = SolveTimedStage(stage, settled, timedLimits);
  const TPressResult start = SettleStart(stage);
  // Both conditions are needed: the columns compare against a solved press count, and the graph
  // below is built from a start that has come to rest.
  if (settled.Verdict != TSearchVerdict::Solved || start.Kind != TPressResult::Settled) return out;
  TPressGraph graph(start);
  // The timed fewest is proven once the floor reaches the solution found. A floor of 7 with 7
  // presses prints "7"; a floor of 5 with 7 presses prints "5-7" and fills the note that goes
  // under the row.
  if (timed.Verdict == TSearchVerdict::Solved && timed.AtLeast >= timed.Presses) {
    out.Timed = std::to_string(timed.Presses);
  } else {
    out.Timed = std::to_string(timed.AtLeast) + "-" + std::to_string(timed.Presses);
    out.Note = "timed search stopped at its limit (" + std::to_string(timed.BoardsSeen) + " states): fewest " +
               std::to_string(timed.AtLeast) + ".." + std::to_string(timed.Presses);
  }
  // When timing saves presses, the settled solutions are no longer the fewest, so the idle tiles
  // come from the one timed solution and its waits, as "~12" without a total. When the counts are
  // equal or the timed fewest is unproven, the settled solutions are used, as "12/40", or
  // "<=12/40" when their list was capped.
  if (timed.Verdict == TSearchVerdict::Solved && timed.Presses < settled.Presses && timed.AtLeast >= timed.Presses) {
    out.Idle = "~" + std::to_string(TileJobs(stage, {timed.Solution}, {timed.Waits}).Idle);
  } else {
    const TShortestSolutions all = ShortestSolutions(graph, settled.Presses, IdleSolutionCap);
    const TTileJobs jobs = TileJobs(stage, all.Solutions);
    out.Idle = (all.Capped ? "<=" : "") + std::to_string(jobs.Idle) + "/" + std::to_string(jobs.Tiles);
  }
  // Free shots are measured against the settled fewest, even where the timed fewest is lower.
  out.Free = std::to_string(FreeShots(graph, settled.Presses, limits.Search));
  return out;
}

// Prints one table row and returns whether the stage was solved, which callers turn into the exit
// status. An unsolved stage gets a short row with its verdict and skips the costly timed columns.
bool PrintRatingRow(const std::string& name, const std::string& stage, const TRatingLimits& limits) {
  const TStageRating r = RateStage(stage, limits);
  if (r.Verdict != TSearchVerdict::Solved) {
    std::printf("%5s  %7s  %s (%lld boards explored)\n", name.c_str(), "-", VerdictText(r.Verdict),
                (long long)r.BoardsExplored);
    return false;
  }
  std::string first = Share(r.FirstPresses.KeepSolvable, r.FirstPresses.Presses);
  // Presses whose outcome the search could not decide are appended to the share: "3/8  37.5% ?2"
  // means two more are open.
  if (r.FirstPresses.Unknown > 0) first += " ?" + std::to_string(r.FirstPresses.Unknown);
  const TTimedColumns timed = TimedColumns(stage, limits);
  std::printf("%5s  %7d  %9s  %8lld  %8s  %7s  %17s  %17s  %17s  %10.2f  %6s  %8s  %4s\n", name.c_str(), r.Presses,
              Capped(r.ReachableBoards, limits.MaxReachable).c_str(), (long long)r.BoardsExplored,
              Capped(r.ShortestSolutions, limits.MaxSolutions).c_str(), r.EveryShortestRepeats ? "all" : "-",
              first.c_str(), Share(r.RandomWins, r.Tries).c_str(), Share(r.GreedyWins, r.Tries).c_str(),
              Difficulty(r), timed.Timed.c_str(), timed.Idle.c_str(), timed.Free.c_str());
  if (!timed.Note.empty()) std::printf("%5s: note: %s\n", name.c_str(), timed.Note.c_str());
  // A stage can take long, so each row is flushed at once; otherwise a piped table would show
  // nothing until the buffer filled.
  std::fflush(stdout);
  return true;
}

// The stored rows of every built-in stage, as stage_solutions.cpp holds them.
int PrintStoredRows(const TSearchLimits& limits) {
  // One unsolved stage changes the exit status but does not end the loop, so the rows of the later
  // stages are still printed.
  bool allSolved = true;
  for (int stage = 1; stage <= StageCount; ++stage) {
    // The row's press count and cells come from this search, its figures from RateStage below;
    // both must succeed before a row is written.
    const TSearchResult solved = SolveStageString(BuiltInStages[stage], limits);
    // The limits are built afresh for each stage. Only the search limits come from the command
    // line: --tries and --seed have no effect here, as the tries depend on the stage and the seed
    // keeps its default.
    TRatingLimits rating;
    rating.Search = limits;
    rating.Tries = RatingTries(stage);
    rating.MaxReachable = RatingMaxReachable;
    const TStageRating r = RateStage(BuiltInStages[stage], rating);
    if (solved.Verdict != TSearchVerdict::Solved || r.Verdict != TSearchVerdict::Solved) {
      // An unsolved stage is written as a C++ comment, so the output still compiles as a list of
      // rows.
      std::printf("    // stage %d: %s\n", stage, VerdictText(solved.Verdict));
      allSolved = false;
      continue;
    }
    // The values are positional initialisers, so their order must follow the fields of the row
    // type that receives them. Difficulty is rounded to two decimals here, and a comparison with a
    // fresh rating has to allow for that.
    std::printf("    {%d, \"%s\", {%lld, %lld, %s, %d, %d, %.2f}},  // stage %d\n", solved.Presses,
                FormatCells(solved.Solution).c_str(), (long long)r.ReachableBoards, (long long)r.ShortestSolutions,
                r.EveryShortestRepeats ? "true" : "false", r.RandomWins, r.GreedyWins, Difficulty(r), stage);
    std::fflush(stdout);
  }
  return allSolved ? 0 : 1;
}

// Only encodes; no stage is solved, so the status is 0 whatever the stages are like.
int PrintCodes() {
  std::printf("%5s  %6s  %s\n", "stage", "length", "code");
  for (int stage = 1; stage <= StageCount; ++stage) {
    const std::string code = EncodeStageCode(BuiltInStages[stage]);
    std::printf("%5d  %6zu  %s\n", stage, code.size(), code.c_str());
  }
  return 0;
}

// Turns any exception from the drawing into exit status 2. The paths are listed only after the
// whole batch succeeded: if a later picture fails, the earlier ones are on disk but none is
// printed.
int DrawPictures(const std::vector<std::pair<std::string, std::string>>& jobs) {
  try {
    DrawStagePictures(jobs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "muruka2-solve: %s\n", e.what());
    return 2;
  }
  for (const auto& job : jobs) std::printf("%s\n", job.second.c_str());
  return 0;
}

}  // namespace

// Reads all options first, then rejects combinations that do not go together, then runs the first
// mode that matches. Modes over all built-in stages come before the reading of a single STAGE, so
// "--all" never reaches the code that would take it for a file or code.
int main(int argc, char** argv) {
  TSearchLimits limits;
  TRatingLimits rating;
  bool rate = false;
  bool rows = false;
  bool code = false;
  std::string picture;
  std::vector<std::string> targets;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // These options share one check of their value, so a missing or malformed number ends the run
    // before any search. The counts are cut to whole numbers: "--tries 2.7" means 2.
    if (arg == "--max-boards" || arg == "--max-seconds" || arg == "--tries" || arg == "--seed") {
      double value = 0;
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return Usage();
      if (arg == "--max-boards") limits.MaxBoards = int64_t(value);
      else if (arg == "--max-seconds") limits.MaxSeconds = value;
      else if (arg == "--tries") rating.Tries = int(value);
      else rating.Seed = uint64_t(value);
      // Steps over the value, which would otherwise be collected as a second target.
      ++i;
    } else if (arg == "--rate") {
      rate = true;
    } else if (arg == "--rows") {
      rows = true;
    } else if (arg == "--code") {
      code = true;
    } else if (arg == "--picture") {
      if (i + 1 >= argc) return Usage();
      picture = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--all") {
      // Reached by unknown options. "--all" is let through and collected as a target, as is a lone
      // "-".
      return Usage();
    } else {
      targets.push_back(arg);
    }
  }
  // "--all" counts as a target, so giving it together with a stage is an error, just as giving no
  // stage is.
  if (targets.size() != 1 || (rate && !picture.empty())) return Usage();
  if (code && (rate || rows || !picture.empty())) return Usage();
  // --rows goes with --all alone; a single stage, --rate or --picture beside it gives the usage
  // text.
  if (rows) return targets[0] == "--all" && !rate && picture.empty() ? PrintStoredRows(limits) : Usage();
  const std::string what = targets[0];
  if (code && what == "--all") return PrintCodes();
  // Copied only after the loop, so --max-boards and --max-seconds apply to the rating wherever
  // they stand on the command line. A later change to `limits` would not reach it.
  rating.Search = limits;

  // With --all, the picture argument is a folder: "out" and stage 3 give "out/stage-03.png". The
  // folder is not created here.
  if (!picture.empty() && what == "--all") {
    std::vector<std::pair<std::string, std::string>> jobs;
    for (int stage = 1; stage <= StageCount; ++stage) {
      char name[32];
      std::snprintf(name, sizeof name, "/stage-%02d.png", stage);
      jobs.push_back({BuiltInStages[stage], picture + name});
    }
    return DrawPictures(jobs);
  }

  if (what == "--all") {
    bool allSolved = true;
    if (rate) {
      PrintRatingHeader();
      // The call stands left of && on purpose: the other way round, the first unsolved stage would
      // stop the remaining rows from being computed and printed.
      for (int stage = 1; stage <= StageCount; ++stage)
        allSolved = PrintRatingRow(std::to_string(stage), BuiltInStages[stage], rating) && allSolved;
      std::printf(allSolved ? "every stage solved\n" : "NOT every stage solved\n");
      return allSolved ? 0 : 1;
    }
    std::printf("%5s  %-10s  %7s  %10s  %s\n", "stage", "verdict", "presses", "boards", "solution");
    for (int stage = 1; stage <= StageCount; ++stage) {
      const TSearchResult r = SolveStageString(BuiltInStages[stage], limits);
      const bool solved = r.Verdict == TSearchVerdict::Solved;
      allSolved = allSolved && solved;
      // The presses column shows "-" unless the stage is solved, but the solution column prints
      // whatever cells the result holds. The temporary strings live until printf returns, so their
      // c_str() pointers stay valid.
      std::printf("%5d  %-10s  %7s  %10lld  %s\n", stage, VerdictText(r.Verdict),
                  solved ? std::to_string(r.Presses).c_str() : "-", (long long)r.BoardsExplored,
                  FormatCells(r.Solution).c_str());
      PrintWarnings("stage " + std::to_string(stage), r);
      std::fflush(stdout);
    }
    std::printf(allSolved ? "every stage solved\n" : "NOT every stage solved\n");
    return allSolved ? 0 : 1;
  }

  std::string stage;
  std::string name;
  // One to three digits always mean a built-in stage, even if a file of that name exists. Leading
  // zeros are harmless: "012" is stage 12.
  if (AllDigits(what)) {
    const int number = std::atoi(what.c_str());
    // The table is indexed from 1 to StageCount inclusive, so this check has to come before the
    // lookup.
    if (number < 1 || number > StageCount) {
      std::fprintf(stderr, "muruka2-solve: no built-in stage %s (1..%d)\n", what.c_str(), int(StageCount));
      return 2;
    }
    stage = BuiltInStages[number];
    // In the rating table the name fills a column five characters wide, so the number stands alone
    // there.
    name = rate ? what : "stage " + what;
  } else {
    try {
      stage = ReadStageArgument(what, TMessageLanguage::English);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "muruka2-solve: %s\n", e.what());
      return 2;
    }
    const bool file = StageArgumentKind(what) == TStageArgument::File;
    // A path, link or line of 216 digits would burst the rating table's first column, so the row
    // just says "file" or "code". Without --rate, the argument itself is the name.
    name = !rate ? what : file ? "file" : "code";
  }
  // Code and picture return before any search, so their exit status says nothing about whether the
  // stage can be solved.
  if (code) {
    std::printf("%s\n", EncodeStageCode(stage).c_str());
    return 0;
  }
  if (!picture.empty()) return DrawPictures({{stage, picture}});
  if (rate) {
    PrintRatingHeader();
    return PrintRatingRow(name, stage, rating) ? 0 : 1;
  }
  const TSearchResult r = SolveStageString(stage, limits);
  PrintOne(name, r);
  // Unknown gives 1 just like unsolvable; a script has to read the text to tell them apart.
  return r.Verdict == TSearchVerdict::Solved ? 0 : 1;
}
