// A translation catalogue in the compiled gettext format (".mo", as msgfmt
// writes it), read from its bytes: the page has no libintl, and the desktop
// reads the same files. Plain C++, no system calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TMoCatalogue {
 public:
  // An empty catalogue: Find answers nullptr for everything.
  TMoCatalogue() = default;

  // Reads a whole ".mo" file, either byte order, major revision 0 or 1 (any
  // minor). Every table and string is checked against the file's size and
  // must end in a NUL, so a truncated or damaged file throws EInOutError (a
  // std::runtime_error) instead of reading outside it. The entries are
  // searched by bisection in strcmp order; a table that is not in it
  // (msgfmt's always is) is sorted here. Strings with format macros (minor
  // revision 1) are checked but never found: the game has none.
  static TMoCatalogue Parse(const std::string& bytes);

  // The translation of msgid ("context\x04id" for an entry with a context),
  // NUL-terminated and valid as long as the catalogue is; nullptr when the
  // catalogue has no translation for it. The header (empty msgid) is no
  // translation; of an entry with plural forms, the first form.
  const char* Find(const char* msgid) const;

 private:
  struct TEntry {
    uint32_t id;            // offset of the msgid in bytes_
    uint32_t idLength;      // up to its first NUL (a plural entry holds two)
    uint32_t translation;   // offset of the translation in bytes_
  };
  bool Less(const TEntry& a, const TEntry& b) const;

  std::string bytes_;
  std::vector<TEntry> entries_;  // sorted by msgid, bytes compared unsigned
};
