// The face the platform tests ask for: the Japanese face the project's
// dependencies install.
#pragma once
#include "platform/text_renderer.h"

inline TFontRequest TestFont() { return {"IPAPGothic", "install fonts-ipafont-gothic"}; }
