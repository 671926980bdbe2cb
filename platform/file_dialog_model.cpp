// Listing folders and turning the name field into a chosen path.
#include "platform/file_dialog_model.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/box_painter.h"
#include "platform/translation.h"

namespace fs = std::filesystem;

namespace {

// Type holds the name to this many bytes, not characters; SetName does not apply it.
constexpr size_t MaxNameBytes = 1024;

// Changes ASCII letters only, so the bytes of longer UTF-8 characters pass through unaltered.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char ca = Lower(a[i]), cb = Lower(b[i]);
    // Compared as unsigned, so names beginning with non-ASCII characters sort after the ASCII ones
    // whether or not char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  // A name that begins another comes first. Names that differ only in case fall back to an exact
  // comparison, which gives them a fixed order.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Matches the whole name, ignoring ASCII case. A "*" tries every remaining tail, the empty one
// too: for "map.txt" and "*.txt" it moves on until ".txt" is left. A "?" stands for one byte, not
// one UTF-8 character.
bool Glob(const char* name, const char* pattern) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    for (const char* rest = name;; ++rest) {
      if (Glob(rest, pattern + 1)) return true;
      if (*rest == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  if (*pattern != '?' && Lower(*pattern) != Lower(*name)) return false;
  return Glob(name + 1, pattern + 1);
}

}  // namespace

// "Text|*.txt; *.md" gives the description "Text" and the patterns "*.txt" and "*.md". Without a
// bar the whole string is the description and every file matches.
TFileFilter ParseFileFilter(const std::string& filter) {
  TFileFilter result;
  const size_t bar = filter.find('|');
  result.Description = filter.substr(0, bar);
  std::string patterns = bar == std::string::npos ? "*" : filter.substr(bar + 1);
  // Only the first entry of a longer filter is offered.
  patterns = patterns.substr(0, patterns.find('|'));
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string one = patterns.substr(start, end - start);
    // A piece made only of blanks is erased whole and then skipped.
    one.erase(0, one.find_first_not_of(' '));
    if (!one.empty()) result.Patterns.push_back(one);
    start = end + 1;
  }
  // With no pattern at all, Matches would refuse every file.
  if (result.Patterns.empty()) result.Patterns.push_back("*");
  return result;
}

bool MatchesFilePattern(const std::string& name, const std::string& pattern) {
  // "*.*" means every file, with or without an extension.
  if (pattern == "*.*") return true;
  return Glob(name.c_str(), pattern.c_str());
}

TFileDialogModel::TFileDialogModel(const fs::path& folder, TFileFilter filter, std::string defaultExt, bool save)
    : filter_(std::move(filter)), defaultExt_(std::move(defaultExt)), save_(save) {
  // If the folder cannot be opened it is still remembered, so Accept can resolve relative names,
  // and problem_ says what went wrong.
  if (!EnterFolder(folder)) folder_ = folder;
}

bool TFileDialogModel::Matches(const std::string& name) const {
  return std::any_of(filter_.Patterns.begin(), filter_.Patterns.end(),
                     [&](const std::string& p) { return MatchesFilePattern(name, p); });
}

// Reads into local lists and replaces the members only once everything has succeeded. On failure
// the old folder, list and selection stay and only problem_ changes.
bool TFileDialogModel::EnterFolder(const fs::path& folder) {
  std::error_code error;
  fs::path target = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) target = fs::absolute(folder).lexically_normal();
  std::vector<TDialogEntry> folders, files;
  fs::directory_iterator it(target, error);
  if (error) {
    problem_ = FillText(_("フォルダーを開けません: %s (%s)"), {target.string(), error.message()});
    return false;
  }
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden, as a file manager shows it
    // Its own error code, so one entry whose type cannot be read does not end the listing; that
    // entry is then treated as a file.
    std::error_code typeError;
    if (it->is_directory(typeError)) folders.push_back({name, true});
    else if (Matches(name)) files.push_back({name, false});
  }
  // A listing that breaks off midway is refused as a whole rather than shown in part.
  if (error) {
    problem_ = FillText(_("フォルダーを読めません: %s (%s)"), {target.string(), error.message()});
    return false;
  }
  auto byName = [](const TDialogEntry& a, const TDialogEntry& b) { return LessIgnoringCase(a.Name, b.Name); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  entries_.clear();
  // A root has no relative part, and so gets no way up.
  if (target.has_relative_path()) entries_.push_back({"..", true});
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  folder_ = target;
  problem_.clear();
  // The old index and scroll position mean nothing in the new list. Name is left as it is, so a
  // typed name survives a change of folder.
  Selected = -1;
  Top = 0;
  return true;
}

void TFileDialogModel::Pick(int index) {
  if (index < 0 || index >= int(entries_.size())) return;
  Selected = index;
  // Picking a folder leaves the name field alone.
  if (!entries_[index].Folder) SetName(entries_[index].Name);
}

void TFileDialogModel::Choose(int index) {
  if (index < 0 || index >= int(entries_.size())) return;
  // A copy, because EnterFolder replaces entries_.
  const TDialogEntry entry = entries_[index];
  if (entry.Folder) {
    EnterFolder(entry.Name == ".." ? folder_.parent_path() : folder_ / entry.Name);
    return;
  }
  Pick(index);
}

bool TFileDialogModel::FolderPicked() const {
  return Selected >= 0 && Selected < int(entries_.size()) && entries_[Selected].Folder;
}

void TFileDialogModel::MoveSelection(int delta, int rows) {
  if (entries_.empty()) return;
  // With nothing selected, moving down starts at the first entry and any other move at the last.
  // The clamp stops at both ends instead of wrapping round.
  Selected = std::clamp(Selected < 0 ? (delta > 0 ? 0 : int(entries_.size()) - 1) : Selected + delta, 0,
                        int(entries_.size()) - 1);
  // Scrolls just far enough to show the selection: with 10 rows and Top at 0, reaching entry 10
  // sets Top to 1.
  if (Selected < Top) Top = Selected;
  if (Selected >= Top + rows) Top = Selected - rows + 1;
  if (!entries_[Selected].Folder) SetName(entries_[Selected].Name);
}

void TFileDialogModel::Scroll(int delta, int rows) {
  // The last page stays full: 25 entries in 10 rows let Top run from 0 to 15. A list shorter than
  // the rows stays at 0.
  Top = std::clamp(Top + delta, 0, std::max(0, int(entries_.size()) - rows));
}

// Leaves the whole name selected with the caret at its end, so the next typed text replaces it.
void TFileDialogModel::SetName(std::string name) {
  Name = std::move(name);
  Anchor = 0;
  Caret = Name.size();
}

void TFileDialogModel::LeaveFolderPick() {
  if (FolderPicked()) Selected = -1;
}

// The result tells Backspace and Delete whether a selection was removed, in which case they have
// nothing more to do.
bool TFileDialogModel::EraseSelection() {
  // Name may have been set directly: keep both ends inside it.
  Caret = std::min(Caret, Name.size());
  Anchor = std::min(Anchor, Name.size());
  if (Caret == Anchor) return false;
  const size_t from = std::min(Caret, Anchor), to = std::max(Caret, Anchor);
  Name.erase(from, to - from);
  Caret = Anchor = from;
  return true;
}

void TFileDialogModel::Type(const std::string& utf8) {
  std::string typed;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed += c;
  // Input with nothing printable in it must not wipe out the selection.
  if (typed.empty()) return;
  LeaveFolderPick();
  // Comes before room is worked out, so the bytes of the replaced text can be used again.
  EraseSelection();
  // Whole characters only, within the field's room.
  const size_t room = MaxNameBytes > Name.size() ? MaxNameBytes - Name.size() : 0;
  // Stops at the first character that does not fit: with 2 bytes left, a 3-byte character is left
  // out whole.
  size_t take = 0;
  while (take < typed.size() && take + Utf8CharLength(typed, take) <= room) take += Utf8CharLength(typed, take);
  Name.insert(Caret, typed, 0, take);
  Caret = Anchor = Caret + take;
}

void TFileDialogModel::Backspace() {
  LeaveFolderPick();
  if (EraseSelection() || Caret == 0) return;
  // Selects the character before the caret and erases that, so a multi-byte character goes as a
  // whole.
  MoveCaret(TCaretMove::Left, true);
  EraseSelection();
}

void TFileDialogModel::Delete() {
  LeaveFolderPick();
  if (EraseSelection() || Caret == Name.size()) return;
  MoveCaret(TCaretMove::Right, true);
  EraseSelection();
}

// Caret is the end that moves and Anchor the end that stays; the text between them is the
// selection.
void TFileDialogModel::MoveCaret(TCaretMove move, bool extend) {
  Caret = std::min(Caret, Name.size());
  Anchor = std::min(Anchor, Name.size());
  const size_t from = std::min(Caret, Anchor), to = std::max(Caret, Anchor);
  size_t previous = 0;
  // Walks from the start, because lengths are read from lead bytes. In a name of a 1-byte and a
  // 3-byte character with the caret at 4, previous ends at 1.
  for (size_t i = 0; i < Caret; i += Utf8CharLength(Name, i)) previous = i;
  switch (move) {
    case TCaretMove::Left:
      // Without Shift, a selection collapses to its own edge first.
      Caret = !extend && from != to ? from : previous;
      break;
    case TCaretMove::Right:
      if (!extend && from != to) Caret = to;
      else if (Caret < Name.size()) Caret += Utf8CharLength(Name, Caret);
      break;
    case TCaretMove::Home: Caret = 0; break;
    case TCaretMove::End: Caret = Name.size(); break;
  }
  if (!extend) Anchor = Caret;
}

void TFileDialogModel::SelectAll() {
  Anchor = 0;
  Caret = Name.size();
}

// Returns true only with a file path, and fileName is written only then. Whether that file exists
// is not checked, either for opening or for saving.
bool TFileDialogModel::Accept(std::string& fileName) {
  if (Name.empty()) return false;
  fs::path chosen = fs::path(Name);
  if (chosen.is_relative()) chosen = folder_ / chosen;
  std::error_code error;
  if (fs::is_directory(chosen, error)) {
    // A folder's name opens the folder instead of being returned. The field is cleared only if
    // that worked.
    if (EnterFolder(chosen)) SetName("");
    return false;
  }
  // A path ending in a separator names a folder, and the test above did not find one.
  if (!chosen.has_filename()) {
    problem_ = FillText(_("フォルダーが見つかりません: %s"), {chosen.string()});
    return false;
  }
  if (save_ && !defaultExt_.empty()) {
    // Only the extension typed ("." + the default one): no name at all, so
    // the dialog waits for one rather than save a hidden, nameless file.
    const std::string typed = chosen.filename().string();
    if (typed.size() == defaultExt_.size() + 1 && typed[0] == '.' &&
        std::equal(defaultExt_.begin(), defaultExt_.end(), typed.begin() + 1,
                   [](char a, char b) { return Lower(a) == Lower(b); }))
      return false;
    // With "txt" as the default, "map" becomes "map.txt" while "map.dat" stays as typed.
    // defaultExt_ is held without its dot.
    if (!chosen.has_extension()) chosen += "." + defaultExt_;
  }
  fileName = chosen.lexically_normal().string();
  return true;
}
