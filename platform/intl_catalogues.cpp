#include "platform/intl_catalogues.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

TCatalogues IntlCatalogues(const std::string& domain, const std::string& localeDir) {
  TCatalogues catalogues;
  catalogues.Languages = LanguagesInLocaleDir(domain, localeDir);
  catalogues.Open = [domain, localeDir](const std::string& language) -> TCatalogues::TLookup {
    // libintl reads LANGUAGE unless the messages' locale is C; C.UTF-8 is
    // on every system and leaves the rest of the locale alone. Setting the
    // locale again also empties libintl's cache of the last language.
    ::setenv("LANGUAGE", language.c_str(), 1);
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) return nullptr;
    if (!::bindtextdomain(domain.c_str(), localeDir.c_str())) return nullptr;
    // UTF-8 whatever the character type's locale, as the text renderer draws it.
    ::bind_textdomain_codeset(domain.c_str(), "UTF-8");
    return [domain](const char* text) -> const char* { return ::dgettext(domain.c_str(), text); };
  };
  return catalogues;
}
