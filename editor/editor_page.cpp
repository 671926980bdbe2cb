/*
 * Copies the editor's page out of the game state and builds the empty one.
 */
#include "editor/editor_page.h"

TEditorPage EditorPage(const TGameState& gs) { return {gs.EditStage, gs.EditName}; }

TEditorPage ResetEditorPage() { return {std::string(StageLength, TileEmpty), "NoTitle"}; }
