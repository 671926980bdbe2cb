// Reading compiled gettext catalogues: the header, the two string tables and
// the strings they point at, all checked against the file's size.
#include "platform/mo_catalogue.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/errors.h"

namespace {

constexpr uint32_t Magic = 0x950412de;
// Magic, revision, entry count, the two tables' offsets, the hash table's
// size and offset: seven words.
constexpr uint64_t HeaderSize = 28;

[[noreturn]] void Malformed(const std::string& what) {
  throw EInOutError("翻訳ファイルが読めません (" + what + ")");
}

// The words of the file in its own byte order.
class TWords {
 public:
  TWords(const std::string& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  // The word at offset, which the caller has checked lies inside the file.
  uint32_t At(uint64_t offset) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
    if (bigEndian_) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

 private:
  const std::string& bytes_;
  bool bigEndian_;
};

uint32_t LittleEndianWord(const std::string& bytes) { return TWords(bytes, false).At(0); }

// The string a table's entry describes (length, then offset), checked to lie
// inside the file with its NUL after it; its offset.
uint32_t CheckedString(const std::string& bytes, const TWords& words, uint64_t entry, const char* table,
                       uint64_t index) {
  const uint32_t length = words.At(entry);
  const uint32_t offset = words.At(entry + 4);
  if (uint64_t(offset) + length >= bytes.size() || bytes[offset + length] != '\0')
    Malformed(std::string(table) + " " + std::to_string(index) + " が壊れています");
  return offset;
}

// The strings whose msgid holds a format macro (minor revision 1 on): a
// table of the macros' names, and each string's pieces between references
// to them. Never looked up here, but checked as the rest is, so that a cut
// or damaged file is refused whole.
void CheckMacroStrings(const std::string& bytes, const TWords& words) {
  const uint64_t size = bytes.size();
  const uint64_t segments = words.At(28), segmentTable = words.At(32);
  const uint64_t strings = words.At(36);
  if (segmentTable + segments * 8 > size) Malformed("書式の表がファイルの外にあります");
  for (uint64_t i = 0; i < segments; ++i) {
    if (uint64_t(words.At(segmentTable + i * 8 + 4)) + words.At(segmentTable + i * 8) > size)
      Malformed("書式 " + std::to_string(i) + " がファイルの外にあります");
  }
  // Pairs are never shared in a sound file, so no more are read than the
  // file holds: descriptions that overlap cannot make the check slow.
  uint64_t pairsLeft = size / 8;
  for (const uint64_t table : {uint64_t(words.At(40)), uint64_t(words.At(44))}) {
    if (table + strings * 4 > size) Malformed("書式つき文字列の表がファイルの外にあります");
    for (uint64_t i = 0; i < strings; ++i) {
      // The offset of its text, then (length, macro) pairs up to a pair
      // whose macro is 0xffffffff.
      uint64_t at = words.At(table + i * 4);
      if (at + 4 > size) Malformed("書式つき文字列 " + std::to_string(i) + " がファイルの外にあります");
      const uint64_t text = words.At(at);
      uint64_t length = 0;
      for (at += 4;; at += 8) {
        if (at + 8 > size || pairsLeft-- == 0)
          Malformed("書式つき文字列 " + std::to_string(i) + " が壊れています");
        length += words.At(at);
        const uint32_t macro = words.At(at + 4);
        if (macro == 0xffffffff) break;
        if (macro >= segments) Malformed("書式つき文字列 " + std::to_string(i) + " の書式がありません");
      }
      if (text + length > size) Malformed("書式つき文字列 " + std::to_string(i) + " がファイルの外にあります");
    }
  }
}

}  // namespace

TMoCatalogue TMoCatalogue::Parse(const std::string& bytes) {
  if (bytes.size() < HeaderSize) Malformed("ヘッダーが欠けています");
  bool bigEndian;
  if (LittleEndianWord(bytes) == Magic) {
    bigEndian = false;
  } else if (TWords(bytes, true).At(0) == Magic) {
    bigEndian = true;
  } else {
    Malformed(".mo ではありません");
  }
  const TWords words(bytes, bigEndian);
  const uint32_t revision = words.At(4);
  if (revision >> 16 > 1) Malformed("版 " + std::to_string(revision >> 16) + " は知りません");
  const uint64_t count = words.At(8);
  const uint64_t ids = words.At(12);
  const uint64_t translations = words.At(16);
  const uint64_t hashSize = words.At(20), hashTable = words.At(24);
  // Each table holds count entries of two words; the sums cannot overflow
  // in 64 bits.
  if (ids + count * 8 > bytes.size() || translations + count * 8 > bytes.size() ||
      (hashSize != 0 && hashTable + hashSize * 4 > bytes.size()))
    Malformed("表がファイルの外にあります");
  if ((revision & 0xffff) != 0) {
    if (bytes.size() < HeaderSize + 20) Malformed("ヘッダーが欠けています");
    CheckMacroStrings(bytes, words);
  }

  TMoCatalogue catalogue;
  catalogue.bytes_ = bytes;
  catalogue.entries_.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t id = CheckedString(bytes, words, ids + i * 8, "msgid", i);
    const uint32_t translation = CheckedString(bytes, words, translations + i * 8, "msgstr", i);
    // A plural entry's msgid holds two strings: the first is its key. The
    // header and untranslated entries answer nothing.
    const uint32_t key = uint32_t(std::strlen(bytes.data() + id));
    if (key == 0 || bytes[translation] == '\0') continue;
    catalogue.entries_.push_back({id, key, translation});
  }
  auto less = [&catalogue](const TEntry& a, const TEntry& b) { return catalogue.Less(a, b); };
  if (!std::is_sorted(catalogue.entries_.begin(), catalogue.entries_.end(), less))
    std::stable_sort(catalogue.entries_.begin(), catalogue.entries_.end(), less);
  return catalogue;
}

bool TMoCatalogue::Less(const TEntry& a, const TEntry& b) const {
  // string_view compares its chars as unsigned, as strcmp does.
  return std::string_view(bytes_.data() + a.id, a.idLength) < std::string_view(bytes_.data() + b.id, b.idLength);
}

const char* TMoCatalogue::Find(const char* msgid) const {
  if (msgid == nullptr || *msgid == '\0') return nullptr;
  const std::string_view key(msgid);
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), key,
      [this](const TEntry& entry, std::string_view wanted) {
        return std::string_view(bytes_.data() + entry.id, entry.idLength) < wanted;
      });
  if (found == entries_.end() || std::string_view(bytes_.data() + found->id, found->idLength) != key) return nullptr;
  return bytes_.data() + found->translation;
}
