// Input as events: virtual-key codes, mouse buttons and modifier flags.
#pragma once
#include <cstdint>
#include <string>

// Virtual-key codes the game tests.
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32,
  VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46,
  VK_0 = '0', VK_1 = '1', VK_9 = '9',  // the digits of the main keyboard, 48..57
  VK_A = 'A', VK_C = 'C', VK_E = 'E', VK_H = 'H', VK_L = 'L', VK_N = 'N', VK_P = 'P', VK_R = 'R',
  VK_S = 'S', VK_T = 'T', VK_V = 'V', VK_Y = 'Y', VK_Z = 'Z',
  VK_F1 = 112, VK_F2 = 113, VK_F5 = 116, VK_F6 = 117,
  VK_ADD = 107, VK_SUBTRACT = 109,        // the keypad's + and -
  VK_OEM_PLUS = 187, VK_OEM_MINUS = 189,  // the main keyboard's = (+ with Shift) and -
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A game controller's buttons, by their place on the pad (the left stick
// pushed counts as the d-pad).
enum TPadButton : uint8_t {
  pbA, pbB, pbX, pbY, pbBack, pbStart, pbLeftShoulder, pbRightShoulder, pbUp, pbDown, pbLeft, pbRight,
};

struct TShiftState {
  bool Shift = false, Alt = false, Ctrl = false;
};

struct TInputEvent {
  enum TKind {
    evNone,
    evMouseMove,     // X, Y in back-surface pixels
    evMouseDown,     // X, Y, Button, Clicks
    evMouseWheel,    // Wheel
    evKeyDown,       // Key (virtual-key code), Shift
    evTextInput,     // Text (UTF-8), typed into a dialog
    evActivate,      // the application became active
    evDeactivate,    // another program has the focus
    evQuit,          // the window was closed
    evBoxAnswer,     // scripted answer to the open box: Text "yes", "no" or "ok"
    evDialogAnswer,  // scripted answer to the open file dialog: Text is the path; Cancel
    evRepaint,       // nothing was input, but the picture must be drawn again (the
                     // page's whole face has arrived): an open box or dialog repaints
    evPaste,         // the player pasted (Ctrl+V, the page's paste): Text is the
                     // clipboard's text, empty when it holds none
    evOpen,          // the program is asked to open a stage: Text is a stage file's
                     // path, a stage code or a link (the command line, the page's link)
    // Last, so the kinds before keep their numbers (the page's script sends them by number).
    evPadDown,       // Pad: a game controller's button pressed; a held direction repeats
  } Kind = evNone;
  int X = 0, Y = 0;
  TMouseButton Button = mbLeft;
  // A press: 2 for the second press of a double-click (the system's own
  // time and distance), 3 for a third, and so on.
  int Clicks = 1;
  // The wheel: notches turned, positive away from the user (up).
  int Wheel = 0;
  uint16_t Key = 0;
  TPadButton Pad = pbA;
  TShiftState Shift;
  std::string Text;
  bool Cancel = false;
};
