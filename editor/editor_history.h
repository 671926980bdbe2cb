// The editor's undo and redo: every change of the grid as a step that can be
// taken back and done again. Pure: it keeps copies of the grid and knows
// nothing of scenes, keys or sounds.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The grid and the stage's name, as the editor holds them.
struct TEditorPage {
  std::string Stage;
  std::string Name;
  bool operator==(const TEditorPage&) const = default;
};

class TEditorHistory {
 public:
  // One change: a cell edit, a stroke of drag painting, a LOAD, a reset.
  // Only a step that renamed the stage (LOAD, reset) gives the name back:
  // a SAVE between an edit and its undo keeps the name it gave.
  struct TStep {
    TEditorPage Before, After;
    bool Renames = false;
  };

  // A finished change from `before` to `after`. Painting so far becomes a
  // step of its own first; painting after it begins a new stroke. Nothing
  // is kept when nothing changed; otherwise the steps that could be redone
  // are dropped.
  void Record(const TEditorPage& before, const TEditorPage& after);

  // Drag painting. The first cell painted begins a stroke from the grid as
  // it was; every later cell belongs to it until EndStroke, when it becomes
  // one step if it changed the grid.
  void Paint(const std::string& stageBeforePaint);
  void EndStroke(const TEditorPage& now);
  bool Stroking() const { return strokeStart_.has_value(); }

  // Takes the latest step back onto `page`, or does the latest undone one
  // again. False, with `page` unchanged, when there is none. Painting so
  // far is a step of its own first, so it is what an undo takes back.
  bool Undo(TEditorPage& page);
  bool Redo(TEditorPage& page);

  // Forgets every step and the stroke under way.
  void Clear();

  const std::vector<TStep>& UndoSteps() const { return undo_; }
  const std::vector<TStep>& RedoSteps() const { return redo_; }

 private:
  void Push(TStep step);
  // Takes the last step of `from` onto `to`, giving `page` what was before
  // it (undo) or after it (redo).
  bool Move(std::vector<TStep>& from, std::vector<TStep>& to, TEditorPage& page, bool redo);

  std::vector<TStep> undo_;  // oldest first
  std::vector<TStep> redo_;  // the next to redo last
  std::optional<std::string> strokeStart_;
};
