// The application's boxes, drawn inside the game's window so that they work
// in full screen too.
#include "platform/application.h"
#include "platform/box_loop.h"
#include "platform/translation.h"

bool TApplication::ConfirmBox(const std::string& text) {
  // Only an explicit Yes gives true; however else the box ends, the caller gets false. The last
  // field asks for Yes and No, where MessageBox passes false for OK alone.
  return TBoxLoop::Run(*this, {_("確認"), text, TBoxIcon::Question, true}) == TBoxAnswer::Yes;
}

void TApplication::MessageBox(const std::string& text) { TBoxLoop::Run(*this, {Title, text, TBoxIcon::None, false}); }

void TApplication::ShowPanel(const std::string& name, const TPanelPainter& painter, const TPanelKey& key) {
  TBoxLoop::RunPanel(*this, name, painter, key);
}

bool TApplication::WaitBox(const std::string& text, const std::function<bool()>& done) {
  // Ok here stands for done() having held, so every other answer reads as cancelled.
  return TBoxLoop::Run(*this, {Title, text, TBoxIcon::None, false, true}, done) == TBoxAnswer::Ok;
}

void TApplication::ShowError(const std::string& text) { TBoxLoop::ShowError(*this, text); }
