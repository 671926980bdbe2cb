// The page's canvas, events, clock and files for the game's loop. The page's
// side of each call is in web_page.js (MurukaPage).
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <cstdlib>
#include <exception>

#include "platform/surface.h"

// ---- The page's side ----

EM_JS(void, web_present, (const uint8_t* rgba), { MurukaPage.present(rgba); });
EM_ASYNC_JS(void, web_wait_frame, (), { await MurukaPage.nextFrame(); });
// Resolves at the next event or page request; also at the next frame when
// withFrame (work is waiting to be done between frames).
EM_ASYNC_JS(void, web_wait_wake, (int withFrame), { await MurukaPage.nextWake(withFrame); });
// Fills fields (kind, x, y, button, clicks, wheel, key, shift, alt, ctrl) and
// text (UTF-8, at most textSize bytes with its end); 0 when none is queued.
EM_JS(int, web_take_event, (int* fields, char* text, int textSize), {
  return MurukaPage.takeEvent(fields, text, textSize);
});
EM_JS(void, web_show_display, (int switching), { MurukaPage.showDisplay(switching); });
EM_JS(void, web_set_cursor_hidden, (int hidden), { MurukaPage.setCursorHidden(hidden); });
EM_JS(void, web_set_title, (const char* title), { document.title = UTF8ToString(title); });
// The browser's languages, one a line, into text (cut at textSize).
EM_JS(void, web_languages, (char* text, int textSize), {
  const languages = navigator.languages && navigator.languages.length ? navigator.languages
                    : (navigator.language ? [navigator.language] : []);
  stringToUTF8(languages.join('\n'), text, textSize);
});
EM_JS(void, web_set_text_input, (int on), { MurukaPage.setTextInput(on); });
EM_ASYNC_JS(int, web_open_storage, (const char* folder), {
  return await MurukaPage.openStorage(UTF8ToString(folder));
});
EM_JS(void, web_file_picked, (const char* path), { MurukaPage.filePicked(UTF8ToString(path)); });
EM_JS(void, web_set_import_folder, (const char* folder), {
  MurukaPage.setImportFolder(UTF8ToString(folder));
});
// The next import the page holds: its name and bytes are copied into the
// program's memory (malloc; the caller frees); 0 when none is waiting.
EM_JS(int, web_take_import, (char** name, uint8_t** bytes, int* size), {
  return MurukaPage.takeImport(name, bytes, size);
});
EM_JS(void, web_import_done, (const char* error), { MurukaPage.importDone(UTF8ToString(error)); });
EM_JS(void, web_show_ended, (), { MurukaPage.showEnded(); });
EM_JS(void, web_show_fatal, (const char* title, const char* text), {
  MurukaPage.showFatal(UTF8ToString(title), UTF8ToString(text));
});

EM_JS(void, web_put_away_failed, (const char* error), { MurukaPage.putAwayFailed(UTF8ToString(error)); });

EM_JS(void, web_set_clipboard, (const char* text), { MurukaPage.setClipboard(UTF8ToString(text)); });
EM_JS(void, web_set_share_code, (const char* code), { MurukaPage.setShareCode(UTF8ToString(code)); });
EM_JS(void, web_set_texts_shown, (const char* language, const char* box), {
  MurukaPage.setTextsShown(UTF8ToString(language), UTF8ToString(box));
});

// True once when the page was put away since the last call.
EM_JS(int, web_take_put_away, (), { return MurukaPage.takePutAway(); });
// True once when the page came to the front after other tabs changed files.
EM_JS(int, web_take_others_changed, (), { return MurukaPage.takeOthersChanged(); });

// ---- The backend ----

// Longer than any stage file's first line or link a player would paste.
constexpr size_t EventTextSize = 64 * 1024;

TWebBackend::TWebBackend()
    : rgba_(size_t(ScreenWidth) * ScreenHeight, 0xFF000000), eventText_(EventTextSize) {}

TWebBackend::~TWebBackend() = default;

void TWebBackend::SetPutAway(TPutAway putAway) { putAway_ = std::move(putAway); }

void TWebBackend::SetOthersChanged(TOthersChanged othersChanged) { othersChanged_ = std::move(othersChanged); }

void TWebBackend::CheckPutAway() {
  if (web_take_others_changed() && othersChanged_) othersChanged_();
  const bool putAway = web_take_put_away() != 0;
  if (!putAway_) return;
  std::string error;
  try {
    error = putAway_(putAway);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) web_put_away_failed(error.c_str());
}

void TWebBackend::SetShareCode(TShareCode shareCode) { shareCode_ = std::move(shareCode); }

void TWebBackend::CheckShareCode() {
  if (!shareCode_) return;
  const std::string code = shareCode_();
  if (code == sharedCode_) return;
  sharedCode_ = code;
  web_set_share_code(code.c_str());
}

void TWebBackend::SetTextsShown(TTextsShown textsShown) { textsShown_ = std::move(textsShown); }

void TWebBackend::CheckTextsShown() {
  if (!textsShown_) return;
  auto texts = textsShown_();
  if (texts == shownTexts_) return;
  shownTexts_ = std::move(texts);
  web_set_texts_shown(shownTexts_.first.c_str(), shownTexts_.second.c_str());
}

void TWebBackend::SetClipboardText(const std::string& text) { web_set_clipboard(text.c_str()); }

bool TWebBackend::OpenStorage(const std::string& folder) { return web_open_storage(folder.c_str()) != 0; }

void TWebBackend::SetImporter(const std::string& folder, TImporter importer) {
  importer_ = std::move(importer);
  web_set_import_folder(folder.c_str());
}

void TWebBackend::ShowEnded() { web_show_ended(); }

std::vector<std::string> TWebBackend::PreferredLanguages() {
  char text[512] = {};
  web_languages(text, sizeof text);
  std::vector<std::string> languages;
  std::string line;
  for (const char* c = text;; ++c) {
    if (*c == '\n' || *c == 0) {
      if (!line.empty()) languages.push_back(line);
      line.clear();
      if (*c == 0) break;
    } else {
      line += *c;
    }
  }
  return languages;
}

void TWebBackend::ShowFatal(const std::string& title, const std::string& text) {
  web_show_fatal(title.c_str(), text.c_str());
}

uint32_t TWebBackend::Milliseconds() { return uint32_t(int64_t(emscripten_get_now())); }

// ---- Display ----

void TWebBackend::OpenDisplay(bool) {
  // The page starts in the page: only a key press may ask the browser for
  // the full screen. From then on each switch (Alt+Enter) turns the full
  // screen on or off, whatever the game's own setting says, so the browser's
  // own leaving of it (Esc) never leaves the key out of step.
  web_show_display(displayOpen_ && switching_ ? 1 : 0);
  displayOpen_ = true;
  switching_ = false;
}

void TWebBackend::CloseDisplay() {
  // The canvas stays, with the last picture, as the desktop's window does.
  switching_ = true;
}

void TWebBackend::Present(const TDirectDrawSurface& picture) {
  const uint32_t* pixels = picture.Pixels();
  uint32_t* out = rgba_.data();
  const size_t count = size_t(ScreenWidth) * ScreenHeight;
  // 0x00RRGGBB to the bytes R, G, B, 255 (little-endian), a pixel at a
  // time in one vectorised loop.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    out[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  web_present(reinterpret_cast<const uint8_t*>(rgba_.data()));
  TakeImports();
  RunJobs(JobBudgetMs);
  web_wait_frame();
  CheckPutAway();
  CheckShareCode();
  CheckTextsShown();
}

void TWebBackend::SetCursorHidden(bool hidden) { web_set_cursor_hidden(hidden ? 1 : 0); }

void TWebBackend::SetWindowTitle(const std::string& title) { web_set_title(title.c_str()); }

void TWebBackend::SetTextInput(bool on) { web_set_text_input(on ? 1 : 0); }

// ---- Events ----

bool TWebBackend::PollEvent(TInputEvent& event) {
  if (TakeHeld(event)) return true;
  int f[10] = {};
  char* text = eventText_.data();
  if (!web_take_event(f, text, int(eventText_.size()))) return false;
  event = TInputEvent{};
  event.Kind = TInputEvent::TKind(f[0]);
  event.X = f[1];
  event.Y = f[2];
  event.Button = TMouseButton(f[3]);
  event.Clicks = f[4];
  event.Wheel = f[5];
  event.Key = uint16_t(f[6]);
  event.Shift.Shift = f[7] != 0;
  event.Shift.Alt = f[8] != 0;
  event.Shift.Ctrl = f[9] != 0;
  event.Text = text;
  return true;
}

bool TWebBackend::WaitEvent(TInputEvent& event) {
  for (;;) {
    CheckPutAway();
    if (PollEvent(event)) return true;
    TakeImports();
    RunJobs(JobBudgetMs);
    web_wait_wake(jobs_.empty() ? 0 : 1);
  }
}

// ---- Background jobs ----

void TWebBackend::RunInBackground(std::shared_ptr<TBackgroundJob> job) { jobs_.push_back(std::move(job)); }

void TWebBackend::RunJobs(double budgetMs) {
  // Parts small enough that the budget is overrun by little; the answer
  // depends only on the job, never on how it was cut.
  constexpr int64_t PartWork = 2000;
  const double start = emscripten_get_now();
  while (!jobs_.empty() && emscripten_get_now() - start < budgetMs) {
    if (jobs_.front()->RunPart(PartWork)) jobs_.erase(jobs_.begin());
  }
}

// ---- Files ----

void TWebBackend::FilePicked(const std::string& path) { web_file_picked(path.c_str()); }

void TWebBackend::TakeImports() {
  char* name = nullptr;
  uint8_t* bytes = nullptr;
  int size = 0;
  while (web_take_import(&name, &bytes, &size)) {
    std::string error;
    try {
      error = importer_ ? importer_(name, std::string(reinterpret_cast<char*>(bytes), size_t(size)))
                        : std::string("This page takes no files.");
    } catch (const std::exception& e) {
      error = e.what();
    }
    free(name);
    free(bytes);
    web_import_done(error.c_str());
  }
}
