// The help panel (F2, on a key the design leaves unused): what each tile
// does, then the keys of the scene, over the running frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/translation.h"

class TDirectDrawSurface;
class TDXImageList;
class TTextRenderer;

struct THelpTile {
  int Image, Pattern;
  std::string Text;
};
struct THelpKey {
  std::string Keys, Meaning;
};
struct THelpPage {
  std::vector<THelpTile> Tiles;
  std::vector<std::string> Notes;  // lines under the tiles: how drops go on (play)
  std::vector<THelpKey> Keys;
};

// The scenes that have the panel: the title, play and the editor.
bool HasHelp(int scene);
// The page of a scene; play adds how pushed drops fly on and that several
// fly at once, test play (stage 0) its watch key.
THelpPage HelpPage(int scene, int32_t stage);

// "L: " and the name of the language the help panel's L switches to.
std::string LanguageSwitchText();

// The panel laid out once on the 640x480 picture.
class THelpPanel {
 public:
  static constexpr const char* Heading = N_("あそびかたぞぼ！");
  static constexpr const char* KeysHeading = N_("この画面のキーぞぼ");
  static constexpr const char* Footer = N_("キーを押すか、クリックで閉じるぞぼ");
  static constexpr int TextPoints = 14, KeyPoints = 13, HeadingPoints = 20, FooterPoints = 12;

  struct TRect {
    int X, Y, W, H;
    bool Inside(const TRect& outer) const {
      return X >= outer.X && Y >= outer.Y && X + W <= outer.X + outer.W && Y + H <= outer.Y + outer.H;
    }
  };
  // One string or sprite of the panel and where it lies.
  struct TPiece {
    TRect Box;
    std::string Text;  // empty for a sprite
    int Points = 0;
    int32_t Color = 0;  // a colour value (red lowest)
    int Image = -1, Pattern = 0;
  };

  THelpPanel(TTextRenderer& text, const THelpPage& page);
  const TRect& Panel() const { return panel_; }
  const std::vector<TPiece>& Pieces() const { return pieces_; }
  void Paint(TDirectDrawSurface& surface, TDXImageList& images) const;

 private:
  TTextRenderer* text_;
  TRect panel_;
  std::vector<TPiece> pieces_;
};
