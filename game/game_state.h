// The one record of game state that every handler and scene block shares.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_history.h"
#include "game/rules/play_state.h"
#include "game/rules/press_history.h"
#include "game/rules/stage_table.h"

// The stage number of a test play: the editor's grid (EditStage).
constexpr int32_t EditedStage = 0;
// Left clicks in the editor turn a cell through the tiles 0..7.
constexpr int32_t LastEditorTile = TileTarget - TileEmpty;

enum TScene : uint8_t {
  scLogoStart = 0, scLogo = 1, scTitle = 2, scStageStart = 3, scStageIntro = 4,
  scPlay = 5, scEditorReset = 6, scEditor = 7, scEndingBanner = 8, scEndingMessages = 9,
};

// Image indices of the image list.
enum TImageIndex : int {
  imgTiles = 0, imgDrop = 1, imgHazard = 2, imgTarget = 3, imgBurst = 4,
  imgResetButton = 5, imgTitleButton = 6, imgLogo = 7, imgSTART = 8, imgEDIT = 9,
  imgRIGHT = 10, imgLEFT = 11, imgCellCursor = 12, imgLOAD = 13, imgSAVE = 14,
  imgPointer = 15,
};

struct TGameState {
  uint8_t Scene = 0;
  // The scenes' clock, in each scene's own unit: the logo counts frames
  // down from 200, the title LagCount / 2 and the intro LagCount / 5 up,
  // the ending's banner and messages milliseconds up.
  int32_t Clock = 0;
  int32_t MouseX = 0, MouseY = 0;
  int32_t Stage = 0;
  int32_t StageReached = 0;
  std::array<std::string, StageCount + 1> StageTable;  // 1..StageCount; [0] unused
  // The stage on the screen, as the rules play it; its PendingSound is the
  // one sound request of every scene.
  TPlayState Play;
  std::string EditStage;
  std::string EditName;
  int32_t CursorCol = 0, CursorRow = 0;
  int32_t PaintTile = 0;
  bool PaintDrag = false;
  bool DebugOverlay = false;
  // Hover flags (0 or 1, also the pattern their button is drawn with),
  // each set by its scene's hover block: the title's; play's and the
  // editor's strip (Reset and Title serve both); the editor's. HoverNext is
  // play's next arrow and the ending's return arrow, the same arrow: the
  // ending starts with it dark.
  int32_t HoverLeft = 0, HoverRight = 0, HoverStart = 0, HoverEdit = 0;
  int32_t HoverReset = 0, HoverTitle = 0, HoverNext = 0, HoverPlayEdit = 0;
  int32_t HoverTest = 0, HoverLoad = 0, HoverSave = 0;

  // The editor's undo and redo, on keys the design leaves unused: kept over
  // test plays, emptied when the title's EDIT opens the editor.
  TEditorHistory EditHistory;
  // Play assists, on keys the design leaves unused; StartStage forgets all
  // but the records and the assist line's switch.
  TPressHistory PressHistory;        // the launch presses of this attempt, for undo
  int32_t HintCol = 0, HintRow = 0;  // the marked arrow, 1..18 and 1..12; 0 when none
  int32_t HintClock = 0;             // milliseconds the mark has shown
  bool HintSearching = false;        // a hint search is under way
  bool HintDeadEnd = false;          // the stage can no longer be cleared from here
  bool HintGaveUp = false;           // the search ended at its limits without an answer
  int32_t StageRecord[StageCount + 1] = {};  // fewest presses each built-in stage was cleared with; 0 none
  bool AssistLine = false;           // the line of presses, record and fewest on the play strip
  std::string Language;              // the help panel's language switch, kept in record.dat; empty: none made
  bool NewRecord = false;            // this attempt cleared its stage with a new record
  // The watch (F6 in a test play): a shortest solution played by itself,
  // with its timing at speed 1 (presses while drops fly among them), until
  // a key or a click.
  struct TWatchPress {
    int32_t Col = 0, Row = 0;  // 1..18, 1..12
    int32_t Wait = 0;          // frames after it before the next press
  };
  bool Watching = false;
  std::vector<TWatchPress> WatchPresses;  // the presses still to play, next first
  int32_t WatchFramesLeft = 0;            // frames still to wait before the next press
  int32_t WatchSpeed = 0;                 // the speed to go back to after the watch; 0 none
  // The keyboard's cell cursor of play and the editor, on keys the design
  // leaves unused: shown from the first arrow key until the pointer moves.
  bool KeyCursor = false;
  int32_t KeyCol = StageCols / 2, KeyRow = StageRows / 2;  // 1..18, 1..12
};

// Queues sound index s for the end of the frame (the last request wins).
inline void QueueSound(TGameState& gs, TSoundIndex s) { QueueSound(gs.Play, s); }

// Fills StageTable[1..StageCount] with the built-in stages.
void FillStageTable(TGameState& GameState);

// The stage string of a stage number: StageTable[stage] for 1..StageCount,
// EditStage for stage <= 0. Must not be called with stage > StageCount.
const std::string& StageString(const TGameState& GameState, int32_t stage);
