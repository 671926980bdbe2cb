// The open and save dialogs, drawn inside the game's window. Their loop waits
// for events only: no idle step, so no frame runs while one is open.
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/box_loop.h"
#include "platform/errors.h"
#include "platform/file_dialog_view.h"
#include "platform/translation.h"

namespace fs = std::filesystem;

namespace {

// Rows the list scrolls by for each notch of the wheel, as lists usually do.
constexpr int WheelRows = 3;

// Marks the dialog open, with text input on and its painter over the
// picture, until the dialog ends, also when an error ends it.
class TDialogShown {
 public:
  TDialogShown(TApplication& app, bool& dialogOpen, const TFileDialogModel*& modelSlot,
               const TFileDialogModel& model, TDXDraw::TOverlay painter)
      : app_(app), dialogOpen_(dialogOpen), wasOpen_(dialogOpen), modelSlot_(modelSlot), wasModel_(modelSlot) {
    dialogOpen_ = true;
    modelSlot_ = &model;
    app_.Backend().SetTextInput(true);
    TBoxLoop::PushOverlay(app_, std::move(painter));
  }
  ~TDialogShown() {
    TBoxLoop::PopOverlay(app_);
    app_.Backend().SetTextInput(false);
    dialogOpen_ = wasOpen_;
    modelSlot_ = wasModel_;
  }
  TDialogShown(const TDialogShown&) = delete;
  TDialogShown& operator=(const TDialogShown&) = delete;

 private:
  TApplication& app_;
  bool& dialogOpen_;
  bool wasOpen_;
  const TFileDialogModel*& modelSlot_;
  const TFileDialogModel* wasModel_;
};

// The keys of a dialog's name field and list.
void DialogKey(TFileDialogModel& model, const TInputEvent& e, const std::function<void()>& ok,
               const std::function<void()>& cancel) {
  const int rows = TFileDialogView::VisibleRows;
  using TMove = TFileDialogModel::TCaretMove;
  switch (e.Key) {
    case VK_RETURN: ok(); break;
    case VK_ESCAPE: cancel(); break;
    case VK_BACK: model.Backspace(); break;
    case VK_DELETE: model.Delete(); break;
    case VK_UP: model.MoveSelection(-1, rows); break;
    case VK_DOWN: model.MoveSelection(1, rows); break;
    case VK_LEFT: model.MoveCaret(TMove::Left, e.Shift.Shift); break;
    case VK_RIGHT: model.MoveCaret(TMove::Right, e.Shift.Shift); break;
    case VK_HOME: model.MoveCaret(TMove::Home, e.Shift.Shift); break;
    case VK_END: model.MoveCaret(TMove::End, e.Shift.Shift); break;
    case VK_A:
      if (e.Shift.Ctrl) model.SelectAll();
      break;
    default: break;
  }
}

// A click on a part of the dialog: one click picks a row, a double-click
// enters a folder or takes a file; the arrows and the track scroll.
void DialogPress(TFileDialogModel& model, const TFileDialogView::THit& hit, bool doubleClick,
                 const std::function<void()>& ok, const std::function<void()>& cancel) {
  const int rows = TFileDialogView::VisibleRows;
  switch (hit.Part) {
    case TFileDialogView::TPart::Row:
      model.Pick(hit.Row);
      if (doubleClick) ok();
      break;
    case TFileDialogView::TPart::Ok: ok(); break;
    case TFileDialogView::TPart::Cancel: cancel(); break;
    case TFileDialogView::TPart::ScrollUp: model.Scroll(-1, rows); break;
    case TFileDialogView::TPart::ScrollDown: model.Scroll(1, rows); break;
    case TFileDialogView::TPart::TrackAbove: model.Scroll(-rows, rows); break;
    case TFileDialogView::TPart::TrackBelow: model.Scroll(rows, rows); break;
    default: break;
  }
}

bool RunFileDialog(TApplication& app, bool& dialogOpen, const TFileDialogModel*& modelSlot, bool save,
                   const std::string& filter, const std::string& defaultExt, std::string& fileName) {
  std::error_code error;
  fs::path start = fs::current_path(error);
  if (error) throw EInOutError(FillText(_("現在のフォルダーがわかりません (%s)"), {error.message()}));
  TFileDialogModel model(start, ParseFileFilter(filter), defaultExt, save);
  // The name field starts with the last name, selected: typing replaces it.
  model.SetName(fs::path(fileName).filename().string());
  TFileDialogView view(app.Text());
  TBoxPointer& pointer = TBoxLoop::Pointer(app);
  TFileDialogView::THit hot;
  if (pointer.Known) hot = view.HitTest(model, pointer.X, pointer.Y);

  enum class TEnd { Open, Ok, Cancel } end = TEnd::Open;
  std::string chosen;
  TDialogShown shown(app, dialogOpen, modelSlot, model, [&](TDirectDrawSurface& surface) {
    view.Paint(surface, model, hot);
    if (pointer.Known) DrawBoxPointer(surface, pointer.X, pointer.Y);
  });

  const std::function<void()> ok = [&] {
    // OK on a highlighted folder opens the folder, as a double-click would.
    if (model.FolderPicked()) {
      model.Choose(model.Selected);
      return;
    }
    if (model.Accept(chosen)) end = TEnd::Ok;
  };
  const std::function<void()> cancel = [&] { end = TEnd::Cancel; };
  auto handle = [&](const TInputEvent& raw) {
    const TInputEvent e = TBoxLoop::PadAsKey(raw);
    if (TBoxLoop::HandleShared(app, e) == TBoxLoop::TShared::Quit) cancel();
    switch (e.Kind) {
      case TInputEvent::evMouseDown:
        if (e.Button == mbLeft) DialogPress(model, view.HitTest(model, e.X, e.Y), e.Clicks >= 2, ok, cancel);
        break;
      case TInputEvent::evKeyDown: DialogKey(model, e, ok, cancel); break;
      case TInputEvent::evMouseWheel: model.Scroll(-e.Wheel * WheelRows, TFileDialogView::VisibleRows); break;
      case TInputEvent::evTextInput: model.Type(e.Text); break;
      case TInputEvent::evDialogAnswer:
        // The script's answer: as a player typing the path and pressing OK.
        if (e.Cancel) {
          cancel();
        } else {
          model.SetName("");
          model.Type(e.Text);
          ok();
        }
        break;
      default: break;
    }
    if (pointer.Known) hot = view.HitTest(model, pointer.X, pointer.Y);
  };

  // No idle step: no frame runs while a dialog is open, so it repaints
  // after each event itself.
  if (app.Display) app.Display->Repaint();
  while (end == TEnd::Open) {
    TInputEvent event;
    if (!app.Backend().WaitEvent(event)) event.Kind = TInputEvent::evQuit;
    handle(event);
    if (end == TEnd::Open && app.Display) app.Display->Repaint();
  }

  // The dialog leaves the process in the folder it ended in.
  fs::current_path(model.Folder(), error);
  if (error)
    throw EInOutError(FillText(_("フォルダーを変更できません: %s (%s)"), {model.Folder().string(), error.message()}));
  if (end != TEnd::Ok) return false;
  fileName = chosen;
  app.Backend().FilePicked(chosen);
  return true;
}

}  // namespace

bool TApplication::OpenFileDialog(const std::string& filter, std::string& fileName) {
  return RunFileDialog(*this, dialogOpen_, dialogModel_, false, filter, "", fileName);
}

bool TApplication::SaveFileDialog(const std::string& filter, const std::string& defaultExt,
                                  std::string& fileName) {
  return RunFileDialog(*this, dialogOpen_, dialogModel_, true, filter, defaultExt, fileName);
}
