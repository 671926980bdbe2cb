// The form base keeps one window placement around the full-screen switch.
#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/headless/headless_backend.h"

namespace {

// Checks two small promises against the headless backend: a stored window placement is applied
// once and then forgotten, and an event put back is delivered ahead of the event source. The
// form's handlers are empty because no events are dispatched to it here.
struct TPlainForm : TDXForm {
  using TDXForm::TDXForm;
  void DoMouseMove(TShiftState, int, int) override {}
  void DoMouseDown(TMouseButton, TShiftState, int, int) override {}
  void DoKeyDown(uint16_t&, TShiftState) override {}
  void DoDestroy() override {}
};

TEST(RuntimeForm, ARestoreAppliesTheStoredPlacementOnceAndOnlyWhenStored) {
  THeadlessBackend backend([](TInputEvent&, bool) { return false; });
  TPlainForm form(backend);
  form.RestoreWindow();  // nothing stored yet
  EXPECT_EQ(backend.PlacementRestores, 0);
  form.StoreWindow();
  form.RestoreWindow();
  form.RestoreWindow();  // forgotten after the first
  EXPECT_EQ(backend.PlacementStores, 1);
  EXPECT_EQ(backend.PlacementRestores, 1);
}

TEST(RuntimeForm, AnEventHandedBackComesBeforeTheSourcesNext) {
  int fromSource = 0;
  THeadlessBackend backend([&](TInputEvent& e, bool) {
    ++fromSource;
    e = TInputEvent{};
    e.Kind = TInputEvent::evMouseMove;
    return true;
  });
  TInputEvent key;
  key.Kind = TInputEvent::evKeyDown;
  key.Key = VK_RETURN;
  // The source lambda always has an event to give, so a count of 0 after WaitEvent proves that the
  // key came from PutBack. The poll that follows reaches the source, which shows the key is handed
  // out once.
  backend.PutBack(key);
  TInputEvent got;
  ASSERT_TRUE(backend.WaitEvent(got));
  EXPECT_EQ(got.Kind, TInputEvent::evKeyDown);
  EXPECT_EQ(got.Key, VK_RETURN);
  EXPECT_EQ(fromSource, 0);
  ASSERT_TRUE(backend.PollEvent(got));
  EXPECT_EQ(got.Kind, TInputEvent::evMouseMove);
  EXPECT_EQ(fromSource, 1);
}

}  // namespace
