// The title lettering "ムルカ２" in brush strokes, for the Logo sheet.
#pragma once
#include "platform/bitmap.h"

// Renders the 200x100 8-bit Logo sheet: glyphs of the IPA P Gothic face
// thickened and roughened into brush strokes, yellow, green and red, with
// dark-blue shadows on black. Throws std::runtime_error without the face.
TBitmap MakeLogo();
