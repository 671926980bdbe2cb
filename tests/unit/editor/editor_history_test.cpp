/*
 * Drives the undo history with short text scripts and checks where the page, its name, both step
 * counts and the returned answers end up. The scripted editor owns the page: it makes the edit
 * itself, tells the history, and lets undo and redo rewrite the page. A table gives one script to
 * each behaviour. Two further tests go past the table: one walks 1512 steps back and forward
 * again, the other clears the history in the middle of a stroke.
 */
#include "editor/editor_history.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A small editor over the history, driven by lines of a script; the grid is
// four cells here, the history does not care how long it is.
class TScriptedEditor {
 public:
  // Equal to the page that "reset" writes, so a reset before any edit changes nothing and must
  // leave no step.
  TEditorPage Page{"0000", "NoTitle"};
  TEditorHistory History;

  // "set I D" a clicked cell, "paint I D" a painted one, "end" painting
  // turned off, "undo", "redo", "save NAME" (renames, no step), "load STAGE
  // NAME" (a step when the grid changed), "reset" (a step).
  void Run(const std::string& line) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    if (op == "set" || op == "paint") {
      size_t cell;
      char digit;
      in >> cell >> digit;
      // The two edits reach the history at different moments. Paint gets the stage before the cell
      // changes, so that a stroke can be undone to where it began; Record gets the page from
      // before and from after the change.
      const TEditorPage before = Page;
      if (op == "paint") History.Paint(Page.Stage);
      Page.Stage[cell] = digit;
      if (op == "set") History.Record(before, Page);
    } else if (op == "end") {
      History.EndStroke(Page);
    } else if (op == "undo") {
      Answers.push_back(History.Undo(Page));
    } else if (op == "redo") {
      Answers.push_back(History.Redo(Page));
    } else if (op == "save") {
      in >> Page.Name;
    } else if (op == "load") {
      const TEditorPage before = Page;
      in >> Page.Stage >> Page.Name;
      // A load of the same grid still takes the new name, but tells the history nothing, so a
      // later undo cannot bring the old name back.
      if (Page.Stage != before.Stage) History.Record(before, Page);
    } else if (op == "reset") {
      // Record is called even when the page was blank already; leaving out a step without a change
      // is up to the history, and the reset cases rely on it.
      const TEditorPage before = Page;
      Page = {"0000", "NoTitle"};
      History.Record(before, Page);
    } else {
      // A misspelt operation fails the test instead of being skipped, which could let a wrong
      // script pass.
      ADD_FAILURE() << "unknown script line: " << line;
    }
  }

  std::vector<bool> Answers;  // what each undo and redo returned
};

// The page, name and step counts are those after the last script line. The answers hold one entry
// for each undo or redo line, in script order.
struct HistoryCase {
  const char* what;
  std::vector<std::string> script;
  std::string stage, name;
  size_t undoSteps, redoSteps;
  std::vector<bool> answers;
};

// Example, "a stroke is one step": the set gives 0005, the three paints 4445, "end" closes the
// stroke, and one undo returns to 0005 with one step left on each side. Undoing a plain edit
// leaves the name alone, while undoing a load or a reset restores it.
TEST(EditorHistory, UndoAndRedoFollowTheSteps) {
  const HistoryCase cases[] = {
      {"nothing to undo or redo", {"undo", "redo"}, "0000", "NoTitle", 0, 0, {false, false}},
      {"undo takes the latest edit back",
       {"set 0 1", "set 1 2", "undo"}, "1000", "NoTitle", 1, 1, {true}},
      {"undo all, then one too many",
       {"set 0 1", "set 1 2", "undo", "undo", "undo"}, "0000", "NoTitle", 0, 2, {true, true, false}},
      {"redo does the undone edits again in order",
       {"set 0 1", "set 1 2", "set 2 3", "undo", "undo", "undo", "redo", "redo"},
       "1200", "NoTitle", 2, 1, {true, true, true, true, true}},
      {"a new edit after undoing drops the redo steps",
       {"set 0 1", "set 1 2", "undo", "set 3 7", "redo"}, "1007", "NoTitle", 2, 0, {true, false}},
      {"an edit that changes nothing is no step and keeps redo",
       {"set 0 1", "undo", "set 2 0", "redo"}, "1000", "NoTitle", 1, 0, {true, true}},
      {"the same cell twice is two steps",
       {"set 0 1", "set 0 2", "undo"}, "1000", "NoTitle", 1, 1, {true}},
      {"a stroke is one step",
       {"set 3 5", "paint 0 4", "paint 1 4", "paint 2 4", "end", "undo"}, "0005", "NoTitle", 1, 1, {true}},
      {"a stroke that changed nothing is no step",
       {"set 0 4", "paint 0 4", "end", "undo"}, "0000", "NoTitle", 0, 1, {true}},
      {"two strokes are two steps",
       {"paint 0 4", "paint 1 4", "end", "paint 2 6", "paint 3 6", "end", "undo"}, "4400", "NoTitle", 1, 1,
       {true}},
      {"undo while painting takes back the stroke so far",
       {"set 3 1", "paint 0 4", "paint 1 4", "undo"}, "0001", "NoTitle", 1, 1, {true}},
      {"painting after an undo is a new stroke that drops redo",
       {"paint 0 4", "undo", "paint 1 5", "redo", "end", "undo"}, "0000", "NoTitle", 0, 1, {true, false, true}},
      {"a click while painting ends the stroke first",
       {"paint 0 4", "paint 1 4", "set 3 7", "undo"}, "4400", "NoTitle", 1, 1, {true}},
      {"a LOAD is one step that gives the name back",
       {"set 0 1", "load 2222 mine", "undo"}, "1000", "NoTitle", 1, 1, {true}},
      {"a LOAD redone brings its name again",
       {"load 2222 mine", "undo", "redo"}, "2222", "mine", 1, 0, {true, true}},
      {"a LOAD of the same grid is no step",
       {"set 0 1", "save first", "load 1000 other", "undo"}, "0000", "other", 0, 1, {true}},
      {"undoing an edit keeps the name a SAVE gave",
       {"set 0 1", "save mine", "set 1 2", "undo", "undo"}, "0000", "mine", 0, 2, {true, true}},
      {"a reset brings back grid and name when undone",
       {"load 3333 mine", "set 0 7", "reset", "undo"}, "7333", "mine", 2, 1, {true}},
      {"a reset of an empty unnamed grid is no step",
       {"reset", "undo"}, "0000", "NoTitle", 0, 0, {false}},
      {"a reset of an empty but named grid gives the name back",
       {"save mine", "reset", "undo"}, "0000", "mine", 0, 1, {true}},
  };
  // A new editor for each case, so no steps, answers or open stroke carry over.
  for (const auto& c : cases) {
    TScriptedEditor editor;
    for (const auto& line : c.script) editor.Run(line);
    EXPECT_EQ(editor.Page.Stage, c.stage) << c.what;
    EXPECT_EQ(editor.Page.Name, c.name) << c.what;
    EXPECT_EQ(editor.History.UndoSteps().size(), c.undoSteps) << c.what;
    EXPECT_EQ(editor.History.RedoSteps().size(), c.redoSteps) << c.what;
    EXPECT_EQ(editor.Answers, c.answers) << c.what;
  }
}

TEST(EditorHistory, KeepsAnyNumberOfSteps) {
  TScriptedEditor editor;
  // Set directly and not through the history, so the long starting page is not itself a step.
  editor.Page.Stage = std::string(216, '0');
  const std::string start = editor.Page.Stage;
  // Every cell through every digit: far more steps than anyone makes.
  std::vector<std::string> pages{start};
  // With the digit in the outer loop each edit raises a cell by one, from 0 to 1 and so on up to
  // 7. No edit repeats what is there, so all 7 * 216 = 1512 of them count as steps.
  for (char digit = '1'; digit <= '7'; ++digit)
    for (size_t cell = 0; cell < 216; ++cell) {
      editor.Run("set " + std::to_string(cell) + " " + digit);
      pages.push_back(editor.Page.Stage);
    }
  ASSERT_EQ(editor.History.UndoSteps().size(), pages.size() - 1);
  // pages[k] is the page after k edits, so undoing step k must give pages[k - 1].
  for (size_t k = pages.size() - 1; k > 0; --k) {
    ASSERT_TRUE(editor.History.Undo(editor.Page));
    ASSERT_EQ(editor.Page.Stage, pages[k - 1]) << "after undoing step " << k;
  }
  EXPECT_FALSE(editor.History.Undo(editor.Page));
  for (size_t k = 1; k < pages.size(); ++k) {
    ASSERT_TRUE(editor.History.Redo(editor.Page));
    ASSERT_EQ(editor.Page.Stage, pages[k]) << "after redoing step " << k;
  }
}

TEST(EditorHistory, ClearForgetsStepsAndTheStroke) {
  TScriptedEditor editor;
  // Leaves an undo step and an open stroke behind, so Clear has both to forget.
  for (const char* line : {"set 0 1", "set 1 1", "undo", "paint 2 3"}) editor.Run(line);
  ASSERT_TRUE(editor.History.Stroking());
  editor.History.Clear();
  EXPECT_TRUE(editor.History.UndoSteps().empty());
  EXPECT_TRUE(editor.History.RedoSteps().empty());
  EXPECT_FALSE(editor.History.Stroking());
  // The painting before the clear is no step of the new history.
  editor.Run("end");
  EXPECT_TRUE(editor.History.UndoSteps().empty());
  // Taken after the clear: an undo that answers false must leave grid and name as they are.
  const TEditorPage page = editor.Page;
  EXPECT_FALSE(editor.History.Undo(editor.Page));
  EXPECT_EQ(editor.Page, page);
}

}  // namespace
