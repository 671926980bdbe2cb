/*
 * Turns fields of the game state into text and back. A table maps each field name to a getter and
 * a setter closure, and GetField and SetField look the name up and run one of them on the state
 * they are given. ShowValue and ReadValue translate between a number and its name within a kind.
 * Closures use them, and so does ShownForm, so a value set, printed or expected has one shown
 * form. The tables are built on first use and then read unchanged. Setters report trouble as text,
 * with the empty string for success.
 */
#include "tools/replay/fields.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>
#include <sstream>
#include <utility>
#include <vector>

#include "game/rules/board.h"

namespace {

using TNames = std::vector<std::pair<int32_t, const char*>>;

// A kind without names gets the empty table, so the loops in ShowValue and ReadValue find nothing
// and fall through to plain decimal. The tables are static, so the returned reference stays valid.
const TNames& NamesOf(TValueKind kind) {
  static const TNames none;
  static const TNames scenes = {
      {scLogoStart, "scLogoStart"},     {scLogo, "scLogo"},
      {scTitle, "scTitle"},             {scStageStart, "scStageStart"},
      {scStageIntro, "scStageIntro"},   {scPlay, "scPlay"},
      {scEditorReset, "scEditorReset"}, {scEditor, "scEditor"},
      {scEndingBanner, "scEndingBanner"}, {scEndingMessages, "scEndingMessages"},
  };
  static const TNames outcomes = {{ocPlaying, "ocPlaying"}, {ocFailed, "ocFailed"}, {ocCleared, "ocCleared"}};
  static const TNames sounds = {
      {SndStageStart, "SndStageStart"}, {SndHover, "SndHover"}, {SndJingle, "SndJingle"},
      {SndClear, "SndClear"},           {SndPop, "SndPop"},     {SndHit, "SndHit"},
      {SndFail, "SndFail"},             {SndClick, "SndClick"}, {SndTitle, "SndTitle"},
  };
  // The same sounds as requests (index + 1), and "none" for no sound.
  static const TNames indices = [] {
    TNames names = sounds;
    names.emplace_back(-1, "none");
    return names;
  }();
  // Derived from sounds, which must stand above it, so a sound added there appears in both
  // numberings. Index 3 becomes request 4, and the shift leaves 0 free for "none".
  static const TNames requests = [] {
    TNames names;
    for (const auto& [index, name] : sounds) names.emplace_back(index + 1, name);
    names.emplace_back(0, "none");
    return names;
  }();
  switch (kind) {
    case TValueKind::Scene: return scenes;
    case TValueKind::Outcome: return outcomes;
    case TValueKind::SoundIndex: return indices;
    case TValueKind::SoundRequest: return requests;
    default: return none;
  }
}

// How one field is read and written as text. A set closure returns an error message, empty on
// success. Entries that leave kind out are shown and read without names.
struct TFieldAccess {
  std::function<std::string(const TGameState&)> get;
  std::function<std::string(TGameState&, const std::string&)> set;
  TValueKind kind = TValueKind::Number;
};

// Takes a decimal number only if it fills the whole text: "12x" stops at the x and is refused.
// strtoll clamps a number too long for it, which still lies outside the 32-bit range and is
// refused too. out keeps its old value on failure.
bool ParseInt(const std::string& text, int32_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

// Empty text gives no parts, "1,,2" gives three with an empty one in the middle, and "1,2," gives
// two, as nothing follows the last comma. Spaces stay in the parts.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

// The part of the game state that holds a field: the game state itself,
// the play state of the stage on the screen, or the presses of the attempt.
template <class TPart>
TPart& PartOf(TGameState& gs) {
  // Chosen at compile time from the class the member pointer belongs to, which is why table
  // entries need not say where their field lives.
  if constexpr (std::is_same_v<TPart, TGameState>) return gs;
  else if constexpr (std::is_same_v<TPart, TPlayState>) return gs.Play;
  else return gs.PressHistory;
}
template <class TPart>
const TPart& PartOf(const TGameState& gs) {
  // The cast lets the choice above be written once. The result is const again, so getters cannot
  // write through it.
  return PartOf<TPart>(const_cast<TGameState&>(gs));
}

// The closures hold a member pointer and no object, so one entry serves whichever game state is
// passed in. The setter writes after the text has been read in full, so refused text leaves the
// field as it was. With kind SoundRequest, "none" stores 0.
template <class TPart>
TFieldAccess Int(int32_t TPart::*member, TValueKind kind = TValueKind::Number) {
  return {[member, kind](const TGameState& gs) { return ShowValue(kind, PartOf<TPart>(gs).*member); },
          [member, kind](TGameState& gs, const std::string& v) -> std::string {
            const auto n = ReadValue(kind, v);
            if (!n) return (kind == TValueKind::Number ? "not an integer: " : "not a number or name: ") + v;
            PartOf<TPart>(gs).*member = *n;
            return "";
          },
          kind};
}

// Exactly the two words the getter shows are taken: "1" or "True" is an error.
template <class TPart>
TFieldAccess Bool(bool TPart::*member) {
  return {[member](const TGameState& gs) { return std::string(PartOf<TPart>(gs).*member ? "true" : "false"); },
          [member](TGameState& gs, const std::string& v) -> std::string {
            if (v != "true" && v != "false") return "not true or false: " + v;
            PartOf<TPart>(gs).*member = v == "true";
            return "";
          }};
}

// Any text is stored as it comes, the empty string included.
template <class TPart>
TFieldAccess Text(std::string TPart::*member) {
  return {[member](const TGameState& gs) { return PartOf<TPart>(gs).*member; },
          [member](TGameState& gs, const std::string& v) -> std::string {
            PartOf<TPart>(gs).*member = v;
            return "";
          }};
}

// Elements 1..Size-1 of an array whose element 0 is unused (the drop slots,
// the stage records), as a comma list.
template <class TPart, size_t Size>
TFieldAccess Indexed(int32_t (TPart::*member)[Size]) {
  constexpr size_t count = Size - 1;
  return {[member](const TGameState& gs) {
            std::string s;
            for (size_t i = 1; i <= count; ++i)
              s += (i > 1 ? "," : "") + std::to_string((PartOf<TPart>(gs).*member)[i]);
            return s;
          },
          [member](TGameState& gs, const std::string& v) -> std::string {
            auto parts = SplitCommas(v);
            if (parts.size() != count) return "expected " + std::to_string(count) + " comma-separated values";
            // Indexed like the field itself, so the first part goes to values[1] and the copy
            // below lines up without touching element 0.
            int32_t values[Size] = {};
            for (size_t i = 1; i <= count; ++i)
              if (!ParseInt(parts[i - 1], values[i])) return "not an integer: " + parts[i - 1];
            std::copy(values + 1, values + Size, (PartOf<TPart>(gs).*member) + 1);  // all or nothing
            return "";
          }};
}

// Steps are made by editing; a script can only forget them all (set to 0).
TFieldAccess HistoryCount(const std::string& name,
                          const std::vector<TEditorHistory::TStep>& (TEditorHistory::*steps)() const) {
  // Undo and redo entries differ in the list they count. Setting either to 0 runs the same Clear.
  // The name is kept for the message alone.
  return {[steps](const TGameState& gs) { return std::to_string((gs.EditHistory.*steps)().size()); },
          [name](TGameState& gs, const std::string& v) -> std::string {
            if (v != "0") return name + " can only be set to 0 (which forgets the whole history)";
            gs.EditHistory.Clear();
            return "";
          }};
}

// Built on the first call and shared by GetField, SetField and KindOfField. Names must match
// exactly, case included. Fields that are not a plain int32_t, bool, string or array from 1 have
// their own closures.
const std::map<std::string, TFieldAccess>& Fields() {
  static const std::map<std::string, TFieldAccess> fields = {
      {"Scene",
       {[](const TGameState& gs) { return ShowValue(TValueKind::Scene, gs.Scene); },
        [](TGameState& gs, const std::string& v) -> std::string {
          const auto n = ReadValue(TValueKind::Scene, v);
          // Scene is stored in one byte, so the range is checked before the cast: 256 would
          // otherwise wrap to 0. A number within the range that has no name is accepted.
          if (!n || *n < 0 || *n > 255) return "not a scene: " + v;
          gs.Scene = uint8_t(*n);
          return "";
        },
        TValueKind::Scene}},
      {"Clock", Int(&TGameState::Clock)},
      {"PendingSound", Int(&TPlayState::PendingSound, TValueKind::SoundRequest)},
      {"MouseX", Int(&TGameState::MouseX)},
      {"MouseY", Int(&TGameState::MouseY)},
      {"Stage", Int(&TGameState::Stage)},
      {"StageReached", Int(&TGameState::StageReached)},
      {"StageTable",
       {[](const TGameState& gs) {
          std::string s;
          for (int i = 1; i <= StageCount; ++i) s += (i > 1 ? "," : "") + gs.StageTable[size_t(i)];
          return s;
        },
        [](TGameState& gs, const std::string& v) -> std::string {
          // The count is checked before anything is written. The stage texts themselves are stored
          // unchecked.
          auto parts = SplitCommas(v);
          if (parts.size() != size_t(StageCount)) return "expected 50 comma-separated stages";
          for (int i = 1; i <= StageCount; ++i) gs.StageTable[size_t(i)] = parts[size_t(i - 1)];
          return "";
        }}},
      {"Board", Text(&TPlayState::Board)},
      {"Outcome", Int(&TPlayState::Outcome, TValueKind::Outcome)},
      {"TargetsLeft", Int(&TPlayState::TargetsLeft)},
      {"DissolveTick",
       {[](const TGameState& gs) {
          // Column by column, rows from 1 up within each: with R rows, the cell at column c and
          // row r is value number (c - 1) * R + r. The setter must walk in the same order.
          std::string s;
          for (int c = 1; c <= StageCols; ++c)
            for (int r = 1; r <= StageRows; ++r) s += (s.empty() ? "" : ",") + std::to_string(gs.Play.DissolveTick[c][r]);
          return s;
        },
        [](TGameState& gs, const std::string& v) -> std::string {
          auto parts = SplitCommas(v);
          if (parts.size() != size_t(StageLength))
            return "expected " + std::to_string(StageLength) + " comma-separated values";
          // Counts through the parts over both loops, which relies on StageLength being StageCols
          // times StageRows. It has already moved on when the message is made, hence k - 1 there.
          size_t k = 0;
          for (int c = 1; c <= StageCols; ++c)
            for (int r = 1; r <= StageRows; ++r)
              if (!ParseInt(parts[k++], gs.Play.DissolveTick[c][r])) return "not an integer: " + parts[k - 1];
          return "";
        }}},
      {"DropX", Indexed(&TPlayState::DropX)},
      {"DropY", Indexed(&TPlayState::DropY)},
      {"DropDir", Indexed(&TPlayState::DropDir)},
      {"Speed", Int(&TPlayState::Speed)},
      {"AnimTick", Int(&TPlayState::AnimTick)},
      {"BurstX", Int(&TPlayState::BurstX)},
      {"BurstY", Int(&TPlayState::BurstY)},
      {"BannerSize", Int(&TPlayState::BannerSize)},
      {"EditStage", Text(&TGameState::EditStage)},
      {"EditName", Text(&TGameState::EditName)},
      {"Language", Text(&TGameState::Language)},
      {"CursorCol", Int(&TGameState::CursorCol)},
      {"CursorRow", Int(&TGameState::CursorRow)},
      {"PaintTile", Int(&TGameState::PaintTile)},
      {"PaintDrag", Bool(&TGameState::PaintDrag)},
      {"DebugOverlay", Bool(&TGameState::DebugOverlay)},
      {"HoverReset", Int(&TGameState::HoverReset)},
      {"HoverTitle", Int(&TGameState::HoverTitle)},
      {"HoverNext", Int(&TGameState::HoverNext)},
      {"HoverPlayEdit", Int(&TGameState::HoverPlayEdit)},
      {"HoverTest", Int(&TGameState::HoverTest)},
      {"HoverLoad", Int(&TGameState::HoverLoad)},
      {"HoverSave", Int(&TGameState::HoverSave)},
      {"HoverLeft", Int(&TGameState::HoverLeft)},
      {"HoverRight", Int(&TGameState::HoverRight)},
      {"HoverStart", Int(&TGameState::HoverStart)},
      {"HoverEdit", Int(&TGameState::HoverEdit)},
      // The editor's history: how many steps can be undone and redone.
      {"EditUndoSteps", HistoryCount("EditUndoSteps", &TEditorHistory::UndoSteps)},
      {"EditRedoSteps", HistoryCount("EditRedoSteps", &TEditorHistory::RedoSteps)},
      // Play assists.
      {"UndoSteps",
       {[](const TGameState& gs) { return std::to_string(gs.PressHistory.Steps.size()); },
        [](TGameState& gs, const std::string& v) -> std::string {
          // Steps are made by presses; a script can only forget them.
          if (v != "0") return "UndoSteps can only be set to 0";
          // Presses is a field of its own and keeps its count.
          gs.PressHistory.Steps.clear();
          return "";
        }}},
      {"Presses", Int(&TPressHistory::Presses)},
      {"HintCol", Int(&TGameState::HintCol)},
      {"HintRow", Int(&TGameState::HintRow)},
      {"HintClock", Int(&TGameState::HintClock)},
      {"HintSearching", Bool(&TGameState::HintSearching)},
      {"HintDeadEnd", Bool(&TGameState::HintDeadEnd)},
      {"HintGaveUp", Bool(&TGameState::HintGaveUp)},
      {"StageRecord", Indexed(&TGameState::StageRecord)},
      {"AssistLine", Bool(&TGameState::AssistLine)},
      {"NewRecord", Bool(&TGameState::NewRecord)},
      // The watch: on, and the presses it has still to play.
      {"Watching", Bool(&TGameState::Watching)},
      {"WatchPresses",
       {[](const TGameState& gs) { return std::to_string(gs.WatchPresses.size()); },
        [](TGameState& gs, const std::string& v) -> std::string {
          if (v != "0") return "WatchPresses can only be set to 0";
          // Watching is a separate field and is not changed here.
          gs.WatchPresses.clear();
          return "";
        }}},
      // The keyboard's cell cursor.
      {"KeyCursor", Bool(&TGameState::KeyCursor)},
      {"KeyCol", Int(&TGameState::KeyCol)},
      {"KeyRow", Int(&TGameState::KeyRow)},
  };
  return fields;
}

}  // namespace

// A number without a name is shown in decimal, which ReadValue takes back.
std::string ShowValue(TValueKind kind, int32_t value) {
  for (const auto& [number, name] : NamesOf(kind))
    if (number == value) return name;
  return std::to_string(value);
}

// Names are tried before decimals. The kind decides what a name means: "none" is -1 for SoundIndex
// and 0 for SoundRequest.
std::optional<int32_t> ReadValue(TValueKind kind, const std::string& text) {
  for (const auto& [number, name] : NamesOf(kind))
    if (text == name) return number;
  int32_t n;
  if (!ParseInt(text, n)) return std::nullopt;
  return n;
}

// "Sound" is worked out by the script and has no entry in the table, so its kind is given here. An
// unknown name counts as Number and is no error.
TValueKind KindOfField(const std::string& name) {
  if (name == "Sound") return TValueKind::SoundIndex;
  auto it = Fields().find(name);
  return it == Fields().end() ? TValueKind::Number : it->second.kind;
}

// Goes through the number and back, so "0" for PendingSound becomes "none". Plain numbers are not
// normalised: "07" stays "07" and differs from a shown "7". Unreadable text is kept, so a mismatch
// message can quote it.
std::string ShownForm(const std::string& name, const std::string& text) {
  const TValueKind kind = KindOfField(name);
  if (kind == TValueKind::Number) return text;
  const auto value = ReadValue(kind, text);
  return value ? ShowValue(kind, *value) : text;
}

// The optional tells an unknown name from a field whose text is empty.
std::optional<std::string> GetField(const TGameState& gs, const std::string& name) {
  auto it = Fields().find(name);
  if (it == Fields().end()) return std::nullopt;
  return it->second.get(gs);
}

std::string SetField(TGameState& gs, const std::string& name, const std::string& value) {
  auto it = Fields().find(name);
  if (it == Fields().end()) return "no such field: " + name;
  return it->second.set(gs, value);
}
