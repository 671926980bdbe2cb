// The chosen language and its lookup, and the choice from the locale.
#include "platform/translation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Language and Lookup change together: Lookup is empty exactly while Language is "ja", and the
// translating functions test only Lookup.
struct TTranslation {
  TCatalogues Catalogues;
  std::string Language = "ja";
  TCatalogues::TLookup Lookup;  // empty for Japanese
};

// A function-local static is built on first use, so a text translated during another file's static
// initialisation still finds it ready.
TTranslation& Current() {
  static TTranslation translation;
  return translation;
}

bool Has(const std::vector<std::string>& catalogues, const std::string& language) {
  return std::find(catalogues.begin(), catalogues.end(), language) != catalogues.end();
}

// The language a locale name or a LANGUAGE entry asks for, when it is
// Japanese or has a catalogue: "pt_BR.UTF-8@euro" tries "pt_BR", then "pt".
std::string Known(std::string name, const std::vector<std::string>& catalogues) {
  // "en-US" becomes "en_US", then base "en". Without an underscore find gives npos, so base equals
  // name and the second try changes nothing.
  name = name.substr(0, name.find_first_of(".@"));
  std::replace(name.begin(), name.end(), '-', '_');
  const std::string base = name.substr(0, name.find('_'));
  for (const std::string& candidate : {name, base}) {
    if (candidate == "ja") return candidate;
    if (!candidate.empty() && Has(catalogues, candidate)) return candidate;
  }
  return {};
}

}  // namespace

const char* TranslateText(const char* text) {
  const TTranslation& t = Current();
  if (!t.Lookup) return text;
  const char* found = t.Lookup(text);
  // An empty translation counts as none, so the Japanese text is shown instead of a blank.
  return found && *found ? found : text;
}

std::string TranslateText(const std::string& text) { return TranslateText(text.c_str()); }

const char* TranslateTextIn(const char* context, const char* text) {
  const TTranslation& t = Current();
  if (!t.Lookup) return text;
  // Catalogues keep a context as "context\4text"; libintl answers an absent
  // one with the key it was given, which is gone after this call.
  const std::string key = std::string(context) + '\4' + text;
  const char* found = t.Lookup(key.c_str());
  // This compares addresses, not contents: the key's own buffer must not be returned, as it dies
  // with this call. The caller's text stands in, without the context prefix.
  return found && found != key.c_str() && *found ? found : text;
}

void UseCatalogues(TCatalogues catalogues) {
  TTranslation& t = Current();
  t.Catalogues = std::move(catalogues);
  t.Language = "ja";
  // The old lookup belongs to the replaced catalogues, so the language falls back to Japanese
  // until SetLanguage is called again.
  t.Lookup = nullptr;
}

std::vector<std::string> LanguagesInLocaleDir(const std::string& domain, const std::string& localeDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> languages;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; a failed step ends
  // the loop with what was found so far.
  for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (fs::is_regular_file(it->path() / "LC_MESSAGES" / (domain + ".mo"), fileError))
      languages.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting gives NextLanguage a stable cycle.
  std::sort(languages.begin(), languages.end());
  return languages;
}

const std::vector<std::string>& CatalogueLanguages() { return Current().Catalogues.Languages; }

bool SetLanguage(const std::string& language) {
  TTranslation& t = Current();
  if (language == "ja") {
    t.Language = language;
    t.Lookup = nullptr;
    return true;
  }
  if (!Has(t.Catalogues.Languages, language) || !t.Catalogues.Open) return false;
  // Opened into a local first, so a failed open leaves the current language and lookup untouched.
  TCatalogues::TLookup lookup = t.Catalogues.Open(language);
  if (!lookup) return false;
  t.Language = language;
  t.Lookup = std::move(lookup);
  return true;
}

const std::string& Language() { return Current().Language; }

std::string NextLanguage() {
  const TTranslation& t = Current();
  const auto& languages = t.Catalogues.Languages;
  if (t.Language == "ja") return languages.empty() ? "ja" : languages.front();
  const auto at = std::find(languages.begin(), languages.end(), t.Language);
  // With "de" and "en" the cycle runs ja, de, en, ja. A current language missing from the list
  // also leads back to Japanese.
  return at == languages.end() || at + 1 == languages.end() ? "ja" : *(at + 1);
}

TLocaleFacts LocaleFactsFromEnvironment() {
  auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  return {value("LANGUAGE"), value("LC_ALL"), value("LC_MESSAGES"), value("LANG")};
}

std::string ChooseLanguage(const TLocaleFacts& facts, const std::vector<std::string>& catalogues) {
  std::string locale;
  for (const std::string* v : {&facts.LcAll, &facts.LcMessages, &facts.Lang})
    if (!v->empty()) {
      locale = *v;
      break;
    }
  const std::string plain = locale.substr(0, locale.find_first_of(".@"));
  // The suffix is cut first, so "C.UTF-8" counts as C too.
  if (plain.empty() || plain == "C" || plain == "POSIX") return "ja";
  size_t from = 0;
  // For "de:fr" the entries start at 0 and 3, then from becomes 6, past the size of 5, and the
  // loop ends. An empty list gives one empty entry, which Known rejects.
  while (from <= facts.Language.size()) {
    const size_t end = std::min(facts.Language.find(':', from), facts.Language.size());
    const std::string known = Known(facts.Language.substr(from, end - from), catalogues);
    if (!known.empty()) return known;
    from = end + 1;
  }
  const std::string known = Known(locale, catalogues);
  return known.empty() ? "en" : known;
}

std::string ChooseLanguageOf(const std::vector<std::string>& preferred, const std::vector<std::string>& catalogues) {
  if (preferred.empty()) return "ja";
  for (const std::string& language : preferred) {
    const std::string known = Known(language, catalogues);
    if (!known.empty()) return known;
  }
  return "en";
}

std::string FillText(const std::string& text, const std::vector<std::string>& values) {
  std::string filled;
  size_t next = 0, from = 0;
  // The search resumes in text, not in filled, so a "%s" inside a value is not replaced. "%s/%s"
  // with only "3" gives "3/"; surplus values are ignored.
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
    filled += text.substr(from, at - from);
    filled += next < values.size() ? values[next++] : std::string();
    from = at + 2;
  }
  return filled + text.substr(from);
}
