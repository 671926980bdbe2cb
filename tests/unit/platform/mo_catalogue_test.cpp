// The .mo reader answers as the system's libintl does on the same files:
// catalogues msgfmt made (either byte order, with and without the hash
// table, with the table of format-macro strings), files written here (out of
// order, major revision 1), and every damaged or cut file refused.
#include "platform/mo_catalogue.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Every msgid of the fixtures (tests/unit/platform/catalogues/), those msgfmt
// leaves out, and near misses of them.
const char* const Ids[] = {
    "タイトルに戻るゾボ？",
    "はい",
    "はいはい",
    "いいえ",
    "OK",
    "ok",
    "Zebra",
    "\"%s\" を読めません。\n形式が違います。",
    "%d 手で解けます",
    "%d 手で解けます (複数)",  // a plural entry is found by its first id only
    "button\x04" "ロード",
    "ロード",
    "タブ\tと円記号\\",
    "あいまい",  // fuzzy
    "未訳",      // untranslated
    "古い",      // obsolete
    "%<PRIu64> 盤で諦めました",
    "は",
    "はいはいはい",
    "Zebr",
    "zebra",
    "button",
    "ロード\x04" "button",
    "Back to the title?",
    " はい",
};

// A little-endian or big-endian word written at an offset of bytes.
void PutWord(std::string& bytes, size_t at, uint32_t word, bool bigEndian) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(word >> (bigEndian ? 24 - 8 * i : 8 * i));
}

// The hash of a msgid in the catalogue's hash table.
uint32_t HashOf(const char* id) {
  uint32_t hash = 0;
  for (; *id; ++id) {
    hash = (hash << 4) + uint8_t(*id);
    if (const uint32_t high = hash & 0xf0000000u) hash ^= high >> 24 ^ high;
  }
  return hash;
}

// A catalogue file with these entries in this order: the header's words (five
// more from minor revision 1 on: no format-macro strings here), the msgid
// and msgstr tables, the hash table when asked for (libintl searches files of
// minor revision 1 only through it), then each msgid and each msgstr with its
// NUL.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian,
                   uint32_t revision = 0, bool hashed = false) {
  const size_t header = revision & 0xffff ? 48 : 28;
  const size_t count = entries.size();
  const size_t hashSize = hashed ? 17 : 0;  // a prime above the entries
  const size_t ids = header, translations = ids + 8 * count, hashTable = translations + 8 * count;
  std::string bytes(hashTable + 4 * hashSize, '\0');
  PutWord(bytes, 0, 0x950412de, bigEndian);
  PutWord(bytes, 4, revision, bigEndian);
  PutWord(bytes, 8, uint32_t(count), bigEndian);
  PutWord(bytes, 12, uint32_t(ids), bigEndian);
  PutWord(bytes, 16, uint32_t(translations), bigEndian);
  PutWord(bytes, 20, uint32_t(hashSize), bigEndian);
  PutWord(bytes, 24, uint32_t(hashTable), bigEndian);
  auto add = [&](size_t table, size_t i, const std::string& text) {
    PutWord(bytes, table + 8 * i, uint32_t(text.size()), bigEndian);
    PutWord(bytes, table + 8 * i + 4, uint32_t(bytes.size()), bigEndian);
    bytes += text;
    bytes += '\0';
  };
  for (size_t i = 0; i < count; ++i) add(ids, i, entries[i].first);
  for (size_t i = 0; i < count; ++i) add(translations, i, entries[i].second);
  // Each entry's number plus one at its hash's slot, or the next free one
  // a step further.
  std::vector<bool> taken(hashSize);
  for (size_t i = 0; i < count && hashSize != 0; ++i) {
    const uint32_t hash = HashOf(entries[i].first.c_str());
    size_t slot = hash % hashSize;
    const size_t step = 1 + hash % (hashSize - 2);
    while (taken[slot]) slot = (slot + step) % hashSize;
    taken[slot] = true;
    PutWord(bytes, hashTable + 4 * slot, uint32_t(i + 1), bigEndian);
  }
  return bytes;
}

// Entries in msgfmt's order (bytes compared as strcmp compares them), with
// the header first and a plural entry.
const std::vector<std::pair<std::string, std::string>> Sorted = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"%d 手\0%d 手 (複数)"s, "%d press\0%d presses"s},
    {"OK", "Fine"},
    {"ok", "fine"},
    {"いいえ", "No"},
    {"はい", "Yes"},
    {"はいはい", "Yes, yes"},
};

class MoCatalogueTest : public TempFolderTest {
 protected:
  // libintl reads catalogues only under a locale other than C; C.UTF-8 is
  // always there, and LANGUAGE then names the catalogues' folder.
  void SetUp() override {
    TempFolderTest::SetUp();
    const char* locale = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(locale, nullptr);
    oldLocale_ = locale;
    if (const char* language = std::getenv("LANGUAGE")) oldLanguage_ = language;
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    ::setenv("LANGUAGE", "en", 1);
  }
  void TearDown() override {
    std::setlocale(LC_ALL, oldLocale_.c_str());
    if (oldLanguage_) {
      ::setenv("LANGUAGE", oldLanguage_->c_str(), 1);
    } else {
      ::unsetenv("LANGUAGE");
    }
    TempFolderTest::TearDown();
  }

  // libintl's translation of msgid in the catalogue made of bytes; nullptr
  // where it answers the msgid itself. Each call binds a domain of its own,
  // so that libintl's cache of loaded files never answers for another file.
  const char* Libintl(const std::string& bytes, const char* msgid) {
    static int domains = 0;
    const std::string domain = "muruka-mo-test-" + std::to_string(++domains);
    fs::create_directories(dir_ / "en" / "LC_MESSAGES");
    WriteAll(dir_ / "en" / "LC_MESSAGES" / (domain + ".mo"), bytes);
    EXPECT_NE(bindtextdomain(domain.c_str(), dir_.c_str()), nullptr);
    const char* answer = dgettext(domain.c_str(), msgid);
    return answer == msgid ? nullptr : answer;
  }

  // Every id of Ids looked up by the reader and by libintl.
  void ExpectAsLibintl(const std::string& bytes) {
    const TMoCatalogue catalogue = TMoCatalogue::Parse(bytes);
    for (const char* id : Ids) {
      SCOPED_TRACE(id);
      EXPECT_STREQ(catalogue.Find(id), Libintl(bytes, id));
    }
  }

  std::string oldLocale_;
  std::optional<std::string> oldLanguage_;
};

std::string Catalogue(const std::string& name) {
  const std::string bytes = ReadAll(fs::path(MURUKA_TEST_CATALOGUES) / (name + ".mo"));
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

const char* const MsgfmtCatalogues[] = {
    "game-little",        "game-big",        "game-no_hash",    "header_only-little", "header_only-big",
    "header_only-no_hash", "sysdep-little",  "sysdep-big",      "sysdep-no_hash",
};

TEST_F(MoCatalogueTest, AnswersAsLibintlOnMsgfmtCatalogues) {
  for (const char* name : MsgfmtCatalogues) {
    SCOPED_TRACE(name);
    ExpectAsLibintl(Catalogue(name));
  }
}

// The answers above agree because both found them, not because neither did.
TEST_F(MoCatalogueTest, FindsTheFixturesTranslations) {
  const struct {
    const char* id;
    const char* translation;  // nullptr: none
  } cases[] = {
      {"タイトルに戻るゾボ？", "Back to the title?"},
      {"はい", "Yes"},
      {"はいはい", "Yes, yes"},
      {"OK", "Fine"},
      {"ok", "fine"},
      {"\"%s\" を読めません。\n形式が違います。", "Cannot read \"%s\".\nNot a stage file."},
      {"%d 手で解けます", "Solvable in %d press"},
      {"%d 手で解けます (複数)", nullptr},
      {"button\x04" "ロード", "LOAD"},
      {"ロード", "Load"},
      {"タブ\tと円記号\\", "tab\tand backslash\\"},
      {"あいまい", nullptr},
      {"未訳", nullptr},
      {"古い", nullptr},
      {"は", nullptr},
      {"はいはいはい", nullptr},
  };
  for (const char* name : {"game-little", "game-big", "game-no_hash"}) {
    const std::string bytes = Catalogue(name);
    const TMoCatalogue catalogue = TMoCatalogue::Parse(bytes);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.id);
      EXPECT_STREQ(catalogue.Find(c.id), c.translation);
      EXPECT_STREQ(Libintl(bytes, c.id), c.translation);
    }
  }
  const TMoCatalogue sysdep = TMoCatalogue::Parse(Catalogue("sysdep-little"));
  EXPECT_STREQ(sysdep.Find("いいえ"), "No");
}

// libintl hands out the header for the empty msgid; the reader has no
// translation for it, nor for a null id.
TEST_F(MoCatalogueTest, HeaderIsNoTranslation) {
  for (const char* name : {"game-little", "header_only-big"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Catalogue(name);
    const char* header = Libintl(bytes, "");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(std::string(header).find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
    const TMoCatalogue catalogue = TMoCatalogue::Parse(bytes);
    EXPECT_EQ(catalogue.Find(""), nullptr);
    EXPECT_EQ(catalogue.Find(nullptr), nullptr);
  }
  EXPECT_EQ(TMoCatalogue().Find("はい"), nullptr);
}

// Files written here in both byte orders and every revision libintl reads
// (any minor of majors 0 and 1), answered as libintl answers.
TEST_F(MoCatalogueTest, ReadsBothByteOrdersAndRevisions) {
  for (bool bigEndian : {false, true}) {
    for (uint32_t revision : {0x00000000u, 0x00000001u, 0x0000ffffu, 0x00010000u, 0x00010001u}) {
      SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + " revision " + std::to_string(revision));
      const std::string bytes = MoFile(Sorted, bigEndian, revision, true);
      ExpectAsLibintl(bytes);
      const TMoCatalogue catalogue = TMoCatalogue::Parse(bytes);
      EXPECT_STREQ(catalogue.Find("はいはい"), "Yes, yes");
      EXPECT_STREQ(catalogue.Find("%d 手"), "%d press");
      EXPECT_STREQ(catalogue.Find("ok"), "fine");
    }
  }
}

// A table out of order is still searched whole (libintl, without a hash
// table, would miss some of these).
TEST(MoCatalogue, FindsEveryEntryOfATableOutOfOrder) {
  auto entries = Sorted;
  std::swap(entries[1], entries[5]);
  std::swap(entries[2], entries[6]);
  std::swap(entries[3], entries[4]);
  for (bool bigEndian : {false, true}) {
    const TMoCatalogue catalogue = TMoCatalogue::Parse(MoFile(entries, bigEndian));
    for (const auto& [id, translation] : Sorted) {
      SCOPED_TRACE(id);
      if (id.empty()) continue;
      EXPECT_STREQ(catalogue.Find(id.c_str()), translation.c_str());
    }
    EXPECT_EQ(catalogue.Find("はいはいは"), nullptr);
  }
}

// An entry whose translation is empty is untranslated.
TEST(MoCatalogue, EmptyTranslationIsNone) {
  const TMoCatalogue catalogue = TMoCatalogue::Parse(MoFile({{"はい", ""}, {"いいえ", "No"}}, false));
  EXPECT_EQ(catalogue.Find("はい"), nullptr);
  EXPECT_STREQ(catalogue.Find("いいえ"), "No");
}

// The answers live in the catalogue, not in the bytes it was read from, and
// stay right in its copies.
TEST(MoCatalogue, AnswersOutliveTheBytesAndCopies) {
  TMoCatalogue kept;
  {
    const TMoCatalogue read = TMoCatalogue::Parse(MoFile(Sorted, true));
    kept = read;
  }
  EXPECT_STREQ(kept.Find("いいえ"), "No");
  TMoCatalogue moved = std::move(kept);
  EXPECT_STREQ(moved.Find("はい"), "Yes");
}

// Damage to a good file, in either byte order: each must be refused.
TEST(MoCatalogue, RefusesDamagedFiles) {
  const std::vector<std::pair<std::string, std::string>> entries = {{"", "header"}, {"はい", "Yes"}};
  for (bool bigEndian : {false, true}) {
    const std::string good = MoFile(entries, bigEndian);
    ASSERT_STREQ(TMoCatalogue::Parse(good).Find("はい"), "Yes");
    // The file's layout: header, msgid table at 28, msgstr table at 44,
    // strings from 60 ("はい" at 61).
    const size_t ids = 28, translations = 44, yes = 61;
    const uint32_t size = uint32_t(good.size());
    auto word = [&](size_t at, uint32_t value) {
      std::string bytes = good;
      PutWord(bytes, at, value, bigEndian);
      return bytes;
    };
    const struct {
      const char* what;
      std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 27)},
        {"no magic", std::string(64, '\0')},
        {"other magic", word(0, 0x950412df)},
        {"magic in halves", word(0, 0x0495de12)},
        {"major revision 2", word(4, 0x00020000)},
        {"major revision 65535", word(4, 0xffff0000)},
        {"count past the tables", word(8, 6)},
        {"count of 2^32-1", word(8, 0xffffffff)},
        {"msgid table past the file", word(12, size - 8)},
        {"msgstr table past the file", word(16, size)},
        {"msgid table wrapping 32 bits", word(12, 0xfffffff8)},
        {"msgstr table wrapping 32 bits", word(16, 0xfffffffc)},
        {"msgid longer than the file", word(ids + 8, size)},
        {"msgid ending at the file's end", word(ids + 8, size - yes)},
        {"msgid starting past the file", word(ids + 12, size + 1)},
        {"msgid wrapping 32 bits", word(ids + 8, 0xffffffff)},
        {"msgstr ending at the file's end", word(translations + 8, 4)},
        {"msgstr wrapping 32 bits", word(translations + 12, 0xfffffff0)},
        {"msgid without its NUL", word(ids + 8, 2)},
        {"last NUL cut", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(bigEndian ? "big: " : "little: ") + c.what);
      EXPECT_THROW(TMoCatalogue::Parse(c.bytes), EInOutError);
    }
  }
}

// Damage to msgfmt's table of strings with format macros, which the reader
// checks but never searches.
TEST(MoCatalogue, RefusesDamagedFormatMacroStrings) {
  const std::string good = Catalogue("sysdep-little");
  ASSERT_STREQ(TMoCatalogue::Parse(good).Find("はい"), "Yes");
  auto at = [&](size_t offset) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | uint8_t(good[offset + i]);
    return word;
  };
  ASSERT_EQ(at(4), 1u);   // minor revision 1
  ASSERT_EQ(at(28), 1u);  // one macro
  const uint32_t size = uint32_t(good.size()), description = at(at(40));
  auto word = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    PutWord(bytes, offset, value, false);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header without the macro words", [] {
         std::string bytes = MoFile({}, false);
         PutWord(bytes, 4, 1, false);
         return bytes;
       }()},
      {"macro table past the file", word(32, size - 4)},
      {"macro name past the file", word(at(32) + 4, size)},
      {"string table past the file", word(40, size - 2)},
      {"string description past the file", word(at(40), size - 4)},
      {"reference to no macro", word(description + 8, 1)},
      {"text past the file", word(description, size - 1)},
      {"text longer than the file", word(description + 12, size)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(TMoCatalogue::Parse(c.bytes), EInOutError);
  }
}

// msgfmt's files cut anywhere lose at least the last translation's end.
TEST(MoCatalogue, RefusesEveryCutOfAMsgfmtFile) {
  for (const char* name : {"game-little", "game-big", "sysdep-no_hash"}) {
    const std::string bytes = Catalogue(name);
    ASSERT_NO_THROW(TMoCatalogue::Parse(bytes));
    for (size_t size = 0; size < bytes.size(); ++size) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(size));
      EXPECT_THROW(TMoCatalogue::Parse(bytes.substr(0, size)), EInOutError);
    }
  }
}

}  // namespace
