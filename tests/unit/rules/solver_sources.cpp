// The solver's own sources, built into the rules tests: it links only the
// rules, as the tool does.
#include "tools/solve/stage_file.cpp"
#include "tools/solve/stage_search.cpp"
