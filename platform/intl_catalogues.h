// The desktop's catalogues: the system's libintl over the .mo files of a
// locale folder (LANG/LC_MESSAGES/DOMAIN.mo).
#pragma once
#include <string>

#include "platform/translation.h"

// The languages with a DOMAIN.mo in localeDir, sorted, and their lookup
// through dgettext. Opening one points libintl at it (LANGUAGE and the
// messages' locale are set for this process); Japanese needs no lookup.
TCatalogues IntlCatalogues(const std::string& domain, const std::string& localeDir);
