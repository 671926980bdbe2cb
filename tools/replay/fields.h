// GameState fields by their names, as text, for the replay script's set,
// print and expect.
#pragma once
#include <optional>
#include <string>

#include "app/game_state.h"

// The field's value as text: numbers in decimal, arrays as comma lists in
// index order, strings raw, booleans true/false. Empty when no such field.
std::optional<std::string> GetField(const TGameState& gs, const std::string& name);

// Sets a field from text. Returns an error message, empty on success.
std::string SetField(TGameState& gs, const std::string& name, const std::string& value);
