// The scene machine: one table of scene blocks, walked in ascending scene
// order for a frame, a pointer move, a press and a key. A block runs when
// the scene is one of its own at the moment the walk reaches it, so a block
// that sets a later scene has that scene's block run too; one that sets an
// earlier scene takes effect from the next walk.
#include "game/game.h"

namespace {

constexpr uint16_t In(TScene scene) { return uint16_t(1u << scene); }

// What a block does in each of the four walks; any may be missing.
struct TSceneBlock {
  uint16_t Scenes;  // In(scene) | ...
  void (TGame::*Frame)(int LagCount);
  void (TGame::*Hover)(int X, int Y);
  void (TGame::*Press)(TMouseButton Button);
  void (TGame::*Key)(uint16_t Key, TShiftState Shift);
};

// Adding a scene: its code in TScene (game/game_state.h), its row here at
// its place in the order, its field names in tools/replay/fields.cpp.
constexpr TSceneBlock SceneBlocks[] = {
    {In(scLogoStart), &TGame::LogoStartFrame, nullptr, nullptr, nullptr},
    {In(scLogo), &TGame::LogoFrame, nullptr, &TGame::LogoPress, nullptr},
    {In(scTitle), &TGame::TitleFrame, &TGame::TitleHover, &TGame::TitlePress, &TGame::TitleKey},
    {In(scStageStart), &TGame::StageStartFrame, nullptr, nullptr, nullptr},
    {In(scStageIntro), &TGame::DrawIntroFrame, nullptr, nullptr, nullptr},
    {In(scPlay), &TGame::PlayFrame, nullptr, &TGame::PlayPress, &TGame::PlayKey},
    // The Reset and Title buttons of play and the editor: drawn after play
    // and before the editor's own sprites, not in the frame in which the
    // editor's reset hands over to it.
    {In(scPlay) | In(scEditor), &TGame::DrawPlayButtons, &TGame::PlayHover, nullptr, nullptr},
    {In(scEditorReset), &TGame::EditorResetFrame, nullptr, nullptr, nullptr},
    {In(scEditor), &TGame::EditorFrame, &TGame::EditorHover, &TGame::EditorPress, &TGame::EditorKey},
    {In(scEndingBanner), &TGame::EndingBannerFrame, nullptr, nullptr, nullptr},
    {In(scEndingMessages), &TGame::EndingMessagesFrame, &TGame::EndingHover, &TGame::EndingPress, &TGame::EndingKey},
};

// Runs `part` of every block whose scenes hold the scene as it stands when
// the walk reaches the block.
template <class TPart, class... TArgs>
void Walk(TGame& game, TPart TSceneBlock::*part, TArgs... args) {
  for (const TSceneBlock& block : SceneBlocks) {
    const uint8_t scene = game.GameState.Scene;
    if (!(block.*part) || scene >= 16 || (block.Scenes >> scene & 1u) == 0) continue;
    (game.*(block.*part))(args...);
  }
}

}  // namespace

void TGame::SceneFrames(int LagCount) { Walk(*this, &TSceneBlock::Frame, LagCount); }

void TGame::SceneHovers(int X, int Y) { Walk(*this, &TSceneBlock::Hover, X, Y); }

void TGame::ScenePresses(TMouseButton Button) { Walk(*this, &TSceneBlock::Press, Button); }

void TGame::SceneKeys(uint16_t Key, TShiftState Shift) { Walk(*this, &TSceneBlock::Key, Key, Shift); }
