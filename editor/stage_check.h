// The editor's check (F5): the solver's answer for the edited stage, as one
// line for its box.
#pragma once
#include <string>

#include "game/rules/solver/press.h"
#include "game/rules/solver/stage_search.h"

// The answer for a stage that lacks a target or an arrow (no search is
// run), else for the search's result.
std::string StageCheckText(TStageLack lack, const TSearchResult& result);

// Shown while the search runs longer than a moment.
constexpr const char* kStageCheckWaitText = "調べています…";

// Boards and work only, never wall time, so that a replay always gets the
// same answer. Room for every built-in stage, in a few tens of megabytes.
constexpr TSearchLimits kStageCheckLimits{200000, 0, 0};
// Play frames of search each time the wait box's loop looks, between two
// frames: a small part of a frame's time.
constexpr int64_t kStageCheckSlice = 5000;
