/*
 * Keeps undo and redo as two stacks of whole before-and-after pages. Record and EndStroke both end
 * in Push, which drops a step that changes nothing and otherwise clears the redo stack; Undo and
 * Redo are one Move with the stacks swapped. An open stroke is closed before another step is kept
 * or moved, so steps stay in the order of the changes.
 */
#include "editor/editor_history.h"

#include <utility>

void TEditorHistory::Push(TStep step) {
  if (step.Before == step.After) return;
  undo_.push_back(std::move(step));
  redo_.clear();
}

void TEditorHistory::Paint(const std::string& stageBeforePaint) {
  if (!strokeStart_) strokeStart_ = stageBeforePaint;
}

void TEditorHistory::EndStroke(const TEditorPage& now) {
  if (!strokeStart_) return;
  // The name is not the stroke's: a stroke never renames.
  TStep stroke{{*strokeStart_, now.Name}, now, false};
  strokeStart_.reset();
  Push(std::move(stroke));
}

void TEditorHistory::Record(const TEditorPage& before, const TEditorPage& after) {
  EndStroke(before);
  Push({before, after, before.Name != after.Name});
}

bool TEditorHistory::Move(std::vector<TStep>& from, std::vector<TStep>& to, TEditorPage& page, bool redo) {
  // A redo during a stroke that changed the grid finds nothing, since closing the stroke empties
  // the redo stack.
  EndStroke(page);
  if (from.empty()) return false;
  TStep step = std::move(from.back());
  from.pop_back();
  const TEditorPage& target = redo ? step.After : step.Before;
  page.Stage = target.Stage;
  if (step.Renames) page.Name = target.Name;
  to.push_back(std::move(step));
  return true;
}

bool TEditorHistory::Undo(TEditorPage& page) { return Move(undo_, redo_, page, false); }

bool TEditorHistory::Redo(TEditorPage& page) { return Move(redo_, undo_, page, true); }

void TEditorHistory::Clear() {
  undo_.clear();
  redo_.clear();
  strokeStart_.reset();
}
