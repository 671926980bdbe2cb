// The editor's check (F5): the solver's answer for the edited stage, as one
// line for its box.
#pragma once
#include <string>

#include "game/rules/solver/press.h"
#include "game/rules/solver/stage_search.h"
#include "platform/translation.h"

// The answer for a stage that lacks a target or an arrow (no search is
// run), else for the search's result.
std::string StageCheckText(TStageLack lack, const TSearchResult& result);

// Shown while the search runs longer than a moment.
constexpr const char* StageCheckWaitText = N_("調べています…");
