// The editor's page in GameState: its grid and name, as the history keeps them.
#pragma once
#include "editor/editor_history.h"
#include "game/game_state.h"

TEditorPage EditorPage(const TGameState& GameState);
// What the reset (scene 6) makes of the page: an empty grid named "NoTitle".
TEditorPage ResetEditorPage();
