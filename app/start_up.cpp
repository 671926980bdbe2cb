// Start-up: the one path from nothing to the first frame.
#include "app/start_up.h"

#include "platform/backend.h"

TFontRequest GameFont() { return {"IPAPGothic", "install fonts-ipafont-gothic (IPA P Gothic)"}; }

std::unique_ptr<TForm1> StartUp(TApplication& app, std::string dataDir, uint64_t seed,
                                const std::vector<std::string>& musicPlaces) {
  app.Title = GameTitle;
  app.Backend().SetWindowTitle(GameTitle);
  auto form = std::make_unique<TForm1>(app, std::move(dataDir), seed, musicPlaces);
  // The first showing of the window initialises the display. Without a
  // display there is no window to press Esc in: start-up ends.
  form->DXDraw1.Initialize();
  return form;
}
