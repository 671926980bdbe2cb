// GameState fields by their names, as text, for the replay script's set,
// print and expect. Fields that hold a scene, an outcome or a sound show the
// game's own name for it (scPlay, ocFailed, SndHit) and take either that
// name or the number.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/game_state.h"

// What a value stands for, where it stands for more than a number.
enum class TValueKind {
  Number,
  Scene,         // TScene
  Outcome,       // TOutcome
  SoundIndex,    // TSoundIndex; -1 "none" (no sound started)
  SoundRequest,  // PendingSound: TSoundIndex + 1; 0 "none"
};

// The value as shown: its name where it has one, else the decimal number.
std::string ShowValue(TValueKind kind, int32_t value);
// A name of the kind or a decimal number; empty when it is neither.
std::optional<int32_t> ReadValue(TValueKind kind, const std::string& text);

// The kind of the values a field holds (Number for the others; "Sound" is
// the index of the last sound started).
TValueKind KindOfField(const std::string& name);
// Text written for a field, in the form its value is shown in: for Scene,
// "5" and "scPlay" both become "scPlay". Other text is returned as it is.
std::string ShownForm(const std::string& name, const std::string& text);

// The field's value as text: numbers in decimal (or their names, above),
// arrays as comma lists in index order, strings raw, booleans true/false.
// Empty when no such field.
std::optional<std::string> GetField(const TGameState& gs, const std::string& name);

// Sets a field from text. Returns an error message, empty on success.
std::string SetField(TGameState& gs, const std::string& name, const std::string& value);
