// Catalogues read with the game's own .mo reader (platform/mo_catalogue.h):
// the page's, from the locale folder of its data (LANG/LC_MESSAGES/DOMAIN.mo).
#pragma once
#include <string>

#include "platform/translation.h"

// The languages with a DOMAIN.mo in localeDir, sorted; opening one reads and
// checks its file whole (EInOutError when it cannot be read or is damaged).
TCatalogues MoCatalogues(const std::string& domain, const std::string& localeDir);
