// The language the game picks from the locale and the browser, the lookup
// through the built catalogues (libintl), and texts with values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/start_up.h"
#include "editor/stage_check.h"
#include "editor/stage_code.h"
#include "platform/intl_catalogues.h"
#include "platform/mo_catalogues.h"
#include "platform/translation.h"
#include "tests/unit/lang/po_file.h"

namespace {

const char* const LocaleDir = MURUKA_BINARY_DIR "/bin/locale";

// The four strings of Facts stand, in order, for LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as the
// cases below use them.
struct TLocaleCase {
  const char* Name;
  TLocaleFacts Facts;
  std::vector<std::string> Catalogues;
  const char* Language;
};

// The first of LC_ALL, LC_MESSAGES and LANG that is not empty gives the locale. If it is C, POSIX
// or unset, the answer is Japanese and LANGUAGE is not read. Otherwise the names in LANGUAGE are
// tried in order, then the locale. With "fr:ja" under en_US, fr has no catalogue and ja is taken.
// A locale whose language is not available ends at English, as de_DE does without a German
// catalogue.
TEST(ChooseLanguage, FollowsTheLocaleAsGettextReadsIt) {
  // Japanese is missing from these lists because it needs no catalogue. With pt_BR the full name
  // matches, while de_DE@euro is cut down to de.
  const std::vector<std::string> en = {"en"}, enDe = {"de", "en"}, ptBr = {"en", "pt_BR"};
  const TLocaleCase cases[] = {
      {"Japanese locale", {"", "", "", "ja_JP.UTF-8"}, en, "ja"},
      {"C", {"", "", "", "C"}, en, "ja"},
      {"POSIX", {"", "", "", "POSIX"}, en, "ja"},
      {"C.UTF-8", {"", "", "", "C.UTF-8"}, en, "ja"},
      {"British English", {"", "", "", "en_GB.UTF-8"}, en, "en"},
      {"German without a German catalogue", {"", "", "", "de_DE.UTF-8"}, en, "en"},
      {"German with one", {"", "", "", "de_DE.UTF-8"}, enDe, "de"},
      {"LANGUAGE=fr:ja under an English locale", {"fr:ja", "", "", "en_US.UTF-8"}, en, "ja"},
      {"LANGUAGE=fr:ja under C: LANGUAGE is not read", {"fr:ja", "", "", "C"}, en, "ja"},
      {"LANGUAGE=fr:en under Japanese", {"fr:en", "", "", "ja_JP.UTF-8"}, en, "en"},
      {"LANGUAGE naming nothing known falls to the locale", {"fr:it", "", "", "ja_JP.UTF-8"}, en, "ja"},
      {"unset", {"", "", "", ""}, en, "ja"},
      {"LC_ALL before LC_MESSAGES before LANG", {"", "ja_JP.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8"}, en, "ja"},
      {"LC_MESSAGES before LANG", {"", "", "en_GB.UTF-8", "ja_JP.UTF-8"}, en, "en"},
      {"LC_ALL=C over an English LANG", {"", "C", "", "en_GB.UTF-8"}, en, "ja"},
      {"a country's catalogue", {"", "", "", "pt_BR.UTF-8"}, ptBr, "pt_BR"},
      {"a modifier", {"", "", "", "de_DE@euro"}, enDe, "de"},
  };
  for (const TLocaleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ChooseLanguage(c.Facts, c.Catalogues), c.Language);
  }
}

TEST(ChooseLanguage, FollowsTheBrowsersLanguagesTheSameWay) {
  const std::vector<std::string> en = {"en"};
  // The first available entry wins: "fr-FR", "ja", "en" gives ja, since French has no catalogue.
  // Tags with a hyphen match by their language, a list naming nothing available ends at English,
  // and an empty list gives Japanese.
  const struct {
    std::vector<std::string> Preferred;
    const char* Language;
  } cases[] = {
      {{"en-US", "en"}, "en"}, {{"ja"}, "ja"}, {{"ja-JP", "en-US"}, "ja"}, {{"de-DE", "de"}, "en"},
      {{"fr-FR", "ja", "en"}, "ja"}, {{}, "ja"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Preferred));
    EXPECT_EQ(ChooseLanguageOf(c.Preferred, en), c.Language);
  }
}

TEST(FillText, PutsTheValuesInOrder) {
  EXPECT_EQ(FillText("%s手で解けます", {"12"}), "12手で解けます");
  EXPECT_EQ(FillText("a %s b %s c", {"1", "2"}), "a 1 b 2 c");
  EXPECT_EQ(FillText("no values", {"1"}), "no values");
  // A place without a value becomes empty text instead of leaving "%s" on the screen.
  EXPECT_EQ(FillText("%s and %s", {"one"}), "one and ");
  // Inserted values are not searched for places again, so a value that itself contains "%s" comes
  // out unchanged.
  EXPECT_EQ(FillText("%s", {"%s"}), "%s");
}

// Each test starts from freshly set catalogues with Japanese chosen, which the first expectation
// of the next test checks. TearDown removes them, so that no translation reaches tests outside
// this fixture.
class Translation : public testing::Test {
 protected:
  void SetUp() override { UseCatalogues(IntlCatalogues(CatalogueDomain, LocaleDir)); }
  void TearDown() override { UseCatalogues({}); }
};

TEST_F(Translation, JapaneseIsTheTextItselfAndEnglishComesFromItsCatalogue) {
  EXPECT_EQ(Language(), "ja");
  const char* confirm = "確認";
  // EXPECT_EQ on two char pointers compares addresses, so this demands the very pointer passed in
  // and not an equal copy. The STREQ checks further down compare the characters.
  EXPECT_EQ(TranslateText(confirm), confirm) << "Japanese looks nothing up";
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(Language(), "en");
  EXPECT_STREQ(TranslateText("確認"), "Confirm");
  EXPECT_EQ(StageCheckText(TStageLack::NoTarget, {}), "No targets");
  TSearchResult solved;
  solved.Verdict = TSearchVerdict::Solved;
  // A count of one takes a singular entry kept under its own context, so 1 gives "press" and 12
  // gives "presses".
  solved.Presses = 1;
  EXPECT_EQ(StageCheckText(TStageLack::None, solved), "Solvable in 1 press") << "one press: the context's form";
  solved.Presses = 12;
  EXPECT_EQ(StageCheckText(TStageLack::None, solved), "Solvable in 12 presses");
  EXPECT_STREQ(TranslateTextIn("no such context", "確認"), "確認") << "an unknown context stays Japanese";
  const char* unknown = "カタログにない文";
  EXPECT_EQ(TranslateText(unknown), unknown) << "a text without a translation stays as it is";
  // A refused language leaves the earlier choice in force, so English stays.
  EXPECT_FALSE(SetLanguage("xx")) << "no catalogue";
  EXPECT_EQ(Language(), "en");
  EXPECT_EQ(NextLanguage(), "ja");
  ASSERT_TRUE(SetLanguage("ja"));
  EXPECT_STREQ(TranslateText("確認"), "確認");
  EXPECT_EQ(NextLanguage(), "en");
}

// Compares the .po source with what the compiled catalogue yields, so a catalogue older than its
// source fails here. An entry with an empty msgstr fails as well, because the game then shows the
// Japanese text.
TEST_F(Translation, EveryEnglishEntryIsWhatTheGameShows) {
  ASSERT_TRUE(SetLanguage("en"));
  for (const TPoEntry& entry : ReadPoFile(MURUKA_SOURCE_DIR "/po/en.po")) {
    SCOPED_TRACE(entry.Context + " " + entry.Id);
    EXPECT_EQ(PoShown(entry), entry.Text);
  }
}

TEST_F(Translation, ThePagesReaderGivesWhatLibintlGives) {
  // The page reads the same .mo files with the game's own reader.
  const TCatalogues page = MoCatalogues(CatalogueDomain, LocaleDir);
  // Both readers must find the same languages in the same order, since the two lists are compared
  // element by element.
  EXPECT_EQ(page.Languages, CatalogueLanguages());
  for (const std::string& language : page.Languages) {
    SCOPED_TRACE(language);
    const TCatalogues::TLookup lookup = page.Open(language);
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(SetLanguage(language));
    for (const TPoEntry& entry : ReadPoFile(MURUKA_SOURCE_DIR "/po/" + language + ".po")) {
      SCOPED_TRACE(entry.Context + " " + entry.Id);
      // The reader takes the raw key, in which a context is joined to the msgid by the byte 4;
      // PoShown passes the two separately through the game's own functions.
      const char* found = lookup(PoKey(entry).c_str());
      // An ASSERT, because the next line compares the pointer with a std::string, which must not
      // be done with null.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found, PoShown(entry));
    }
    // The bare lookup answers null for an unknown text; falling back to the Japanese original is
    // left to the functions above it.
    EXPECT_EQ(lookup("カタログにない文"), nullptr);
  }
}

TEST_F(Translation, ADamagedCatalogueIsAnErrorNotJapanese) {
  // An array and not a pointer to a literal, since mkdtemp writes the name it chose over the X
  // characters.
  char pattern[] = "/tmp/muruka-locale-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::filesystem::create_directories(dir + "/xx/LC_MESSAGES");
  // The unnamed stream is destroyed at the end of this statement, so the file is written out and
  // closed before the reader looks at it.
  std::ofstream(dir + "/xx/LC_MESSAGES/muruka2.mo") << "not a catalogue";
  const TCatalogues page = MoCatalogues(CatalogueDomain, dir);
  // A language is listed because its file exists; the contents are not judged until Open, which
  // throws instead of quietly showing Japanese.
  EXPECT_EQ(page.Languages, std::vector<std::string>{"xx"});
  EXPECT_THROW(page.Open("xx"), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST_F(Translation, AStageCodesFaultIsToldInTheChosenLanguage) {
  // Characters are counted from 1: after M, 2 and A, the first "!" is number 4.
  const TStageRead read = ReadStageText("M2A!!!");
  ASSERT_FALSE(read.Ok());
  // The error is kept as data and worded on request, so the same one can be told in Japanese now
  // and in English after the switch.
  const std::string japanese = StageCodeErrorText(*read.Error);
  EXPECT_EQ(japanese, "ステージコードの 4 文字目「!」は使えない文字です（使えるのは英字、数字、- と _ です）");
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(StageCodeErrorText(*read.Error),
            "Character 4 of the stage code \"!\" cannot be used (only letters, digits, - and _)");
  // Naming the language in the call selects a separate wording that does not depend on the
  // language chosen for the game.
  EXPECT_EQ(StageCodeErrorText(*read.Error, TMessageLanguage::English),
            "character 4, \"!\", cannot be in a stage code (only letters, digits, - and _)")
      << "the tools' sentence stays";
}

}  // namespace
