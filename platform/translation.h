// Texts shown to the player in the chosen language. The game's own Japanese
// text is the message id; a catalogue of another language gives its text.
// Japanese is the language until one is set, so every picture stays as
// designed unless the player's locale or switch asks for another.
#pragma once
#include <functional>
#include <string>
#include <vector>

// A text looked up where it is shown. Marks it for the catalogues.
#define _(text) TranslateText(text)
// A text marked for the catalogues where it is written down (a table, a
// constant) and looked up with _() where it is shown.
#define N_(text) text
// A text whose translation depends on where it is shown (the same Japanese,
// two English forms): looked up as the catalogues' msgctxt context.
#define C_(context, text) TranslateTextIn(context, text)

// The language's text for a Japanese one; the Japanese text itself (the
// same pointer) when Japanese is chosen or the catalogue lacks it.
const char* TranslateText(const char* text);
std::string TranslateText(const std::string& text);
const char* TranslateTextIn(const char* context, const char* text);

// Where the catalogues come from: the languages they hold besides Japanese,
// and for one of them a lookup (null when the text has no translation).
struct TCatalogues {
  using TLookup = std::function<const char*(const char* text)>;
  std::vector<std::string> Languages;
  std::function<TLookup(const std::string& language)> Open;
};
void UseCatalogues(TCatalogues catalogues);
// The languages with a catalogue in a locale folder
// (LANGUAGE/LC_MESSAGES/DOMAIN.mo), sorted; none when the folder is missing.
std::vector<std::string> LanguagesInLocaleDir(const std::string& domain, const std::string& localeDir);
const std::vector<std::string>& CatalogueLanguages();

// The language of the texts: "ja" or one of the catalogues' languages. False,
// and nothing changes, for a language without a catalogue.
bool SetLanguage(const std::string& language);
const std::string& Language();
// The language after this one, Japanese after the last (the help panel's switch).
std::string NextLanguage();

// What the environment says about the player's language, as gettext reads it.
struct TLocaleFacts {
  std::string Language;     // LANGUAGE: a colon-separated list
  std::string LcAll, LcMessages, Lang;
};
TLocaleFacts LocaleFactsFromEnvironment();

// The language for these facts and catalogues. Pure. The locale is the first
// of LC_ALL, LC_MESSAGES, LANG that is set; unset, C or POSIX give Japanese
// (and LANGUAGE is not read, as gettext does not). Otherwise the first of
// LANGUAGE's entries, then the locale's, that is Japanese or has a catalogue
// ("pt_BR" also tries "pt"); English when none does.
std::string ChooseLanguage(const TLocaleFacts& facts, const std::vector<std::string>& catalogues);
// The same for a browser's preferred languages ("en-US", "ja", …), first
// preferred first; Japanese for none.
std::string ChooseLanguageOf(const std::vector<std::string>& preferred, const std::vector<std::string>& catalogues);

// The text with each "%s" replaced by the next of values, in order (the
// catalogues keep the places, which a translation may move).
std::string FillText(const std::string& text, const std::vector<std::string>& values);
