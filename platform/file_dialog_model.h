// What the file dialogs show and do, without drawing or input: the folder
// being browsed, its listing, the name field and what OK makes of it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// "description|*.ext" (several patterns separated by ';').
struct TFileFilter {
  std::string Description;
  std::vector<std::string> Patterns;
};
TFileFilter ParseFileFilter(const std::string& filter);
// A name against a pattern of '*' and '?', ignoring the case of ASCII letters.
bool MatchesFilePattern(const std::string& name, const std::string& pattern);

struct TDialogEntry {
  std::string Name;
  bool Folder = false;
};

class TFileDialogModel {
 public:
  // Lists the start folder at once; Problem() tells when it cannot.
  TFileDialogModel(const std::filesystem::path& folder, TFileFilter filter, std::string defaultExt, bool save);

  const std::filesystem::path& Folder() const { return folder_; }
  const std::vector<TDialogEntry>& Entries() const { return entries_; }
  const TFileFilter& Filter() const { return filter_; }
  bool Saving() const { return save_; }
  // Why the last folder could not be opened; empty when it could.
  const std::string& Problem() const { return problem_; }

  // The name field, and in it the caret and the other end of the
  // selection, as byte offsets on character boundaries (equal: nothing
  // selected).
  std::string Name;
  size_t Caret = 0, Anchor = 0;
  // The highlighted entry (-1 none) and the first entry in view.
  int Selected = -1;
  int Top = 0;

  // Opens a folder: ".." and the sub-folders (sorted), then the files that
  // match the filter (sorted). Keeps the old folder when it cannot be read.
  bool EnterFolder(const std::filesystem::path& folder);
  // A click on an entry highlights it; a file's name goes into the name
  // field, selected.
  void Pick(int index);
  // A double-click (or Enter on a highlighted folder): a folder is entered,
  // a file is picked.
  void Choose(int index);
  // The highlighted entry is a folder: OK enters it.
  bool FolderPicked() const;
  // Keyboard selection: moves the highlight by delta and keeps it in view
  // of `rows` rows; a file's name goes into the name field.
  void MoveSelection(int delta, int rows);
  void Scroll(int delta, int rows);

  // The whole name, selected, so that typing replaces it.
  void SetName(std::string name);
  // Typing into the name field replaces the selection (control characters
  // are dropped; at most 1024 bytes, whole characters only); Backspace and
  // Delete remove the selection or one whole UTF-8 character before or after
  // the caret. Editing the name leaves a highlighted folder: OK then takes
  // the name.
  void Type(const std::string& utf8);
  void Backspace();
  void Delete();
  // Caret moves: one character left or right, or to either end; with
  // `extend` (Shift) the selection grows from where it began.
  enum class TCaretMove { Left, Right, Home, End };
  void MoveCaret(TCaretMove move, bool extend);
  void SelectAll();

  // OK. True when the dialog is done and fileName holds the full path: a
  // relative name is joined to the folder, and on saving "." + the default
  // extension is added when the name has none. False when the dialog stays
  // open: an empty name, on saving a name that is only "." + the default
  // extension, or a name of a folder, which is entered instead.
  bool Accept(std::string& fileName);

 private:
  std::filesystem::path folder_;
  TFileFilter filter_;
  std::string defaultExt_;
  bool save_ = false;
  std::string problem_;
  std::vector<TDialogEntry> entries_;
  bool Matches(const std::string& name) const;
  // Removes the selection, if any; true when there was one.
  bool EraseSelection();
  void LeaveFolderPick();
};
