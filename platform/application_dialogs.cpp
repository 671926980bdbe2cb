// The open and save dialogs, drawn inside the game's window. Their loop waits
// for events only: no idle step, so no frame runs while one is open.
#include <filesystem>
#include <system_error>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/box_loop.h"
#include "platform/errors.h"
#include "platform/file_dialog_view.h"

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

bool RunFileDialog(TApplication& app, bool& dialogOpen, const TFileDialogModel*& modelSlot, bool save, const std::string& filter,
                   const std::string& defaultExt, std::string& fileName) {
  std::error_code error;
  fs::path start = fs::current_path(error);
  if (error) throw EInOutError("現在のフォルダーがわかりません (" + error.message() + ")");
  TFileDialogModel model(start, ParseFileFilter(filter), defaultExt, save);
  // As the platform's dialogs did, the name field starts with the last
  // name, selected: typing replaces it.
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

  auto ok = [&] {
    // OK on a highlighted folder opens the folder, as a double-click would.
    if (model.FolderPicked()) {
      model.Choose(model.Selected);
      return;
    }
    if (model.Accept(chosen)) end = TEnd::Ok;
  };
  auto press = [&](const TFileDialogView::THit& hit, bool doubleClick) {
    const int rows = TFileDialogView::VisibleRows;
    switch (hit.Part) {
      case TFileDialogView::TPart::Row:
        // One click picks; a double-click enters a folder or takes a file.
        model.Pick(hit.Row);
        if (doubleClick) ok();
        break;
      case TFileDialogView::TPart::Ok: ok(); break;
      case TFileDialogView::TPart::Cancel: end = TEnd::Cancel; break;
      case TFileDialogView::TPart::ScrollUp: model.Scroll(-1, rows); break;
      case TFileDialogView::TPart::ScrollDown: model.Scroll(1, rows); break;
      case TFileDialogView::TPart::TrackAbove: model.Scroll(-rows, rows); break;
      case TFileDialogView::TPart::TrackBelow: model.Scroll(rows, rows); break;
      default: break;
    }
  };
  auto handle = [&](const TInputEvent& e) {
    switch (e.Kind) {
      case TInputEvent::evMouseMove:
        pointer = {e.X, e.Y, true};
        break;
      case TInputEvent::evMouseDown:
        pointer = {e.X, e.Y, true};
        if (e.Button == mbLeft) press(view.HitTest(model, e.X, e.Y), e.Clicks >= 2);
        break;
      case TInputEvent::evKeyDown:
        if (e.Key == VK_RETURN) ok();
        else if (e.Key == VK_ESCAPE) end = TEnd::Cancel;
        else if (e.Key == VK_BACK) model.Backspace();
        else if (e.Key == VK_DELETE) model.Delete();
        else if (e.Key == VK_UP) model.MoveSelection(-1, TFileDialogView::VisibleRows);
        else if (e.Key == VK_DOWN) model.MoveSelection(1, TFileDialogView::VisibleRows);
        else if (e.Key == VK_LEFT) model.MoveCaret(TFileDialogModel::TCaretMove::Left, e.Shift.Shift);
        else if (e.Key == VK_RIGHT) model.MoveCaret(TFileDialogModel::TCaretMove::Right, e.Shift.Shift);
        else if (e.Key == VK_HOME) model.MoveCaret(TFileDialogModel::TCaretMove::Home, e.Shift.Shift);
        else if (e.Key == VK_END) model.MoveCaret(TFileDialogModel::TCaretMove::End, e.Shift.Shift);
        else if (e.Key == VK_A && e.Shift.Ctrl) model.SelectAll();
        break;
      case TInputEvent::evMouseWheel:
        model.Scroll(-e.Wheel * WheelRows, TFileDialogView::VisibleRows);
        break;
      case TInputEvent::evTextInput:
        model.Type(e.Text);
        break;
      case TInputEvent::evDialogAnswer:
        // The script's answer: as a player typing the path and pressing OK.
        if (e.Cancel) {
          end = TEnd::Cancel;
        } else {
          model.SetName("");
          model.Type(e.Text);
          ok();
        }
        break;
      case TInputEvent::evQuit:
        end = TEnd::Cancel;
        app.Terminate();
        break;
      case TInputEvent::evActivate:
      case TInputEvent::evDeactivate:
        TBoxLoop::PassActivation(app, e);
        break;
      default:
        break;
    }
    if (pointer.Known) hot = view.HitTest(model, pointer.X, pointer.Y);
  };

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
    throw EInOutError("フォルダーを変更できません: " + model.Folder().string() + " (" + error.message() + ")");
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
