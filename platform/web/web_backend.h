// The backend of the page: the 640x480 picture in a canvas, input from the
// page's events, sounds through Web Audio, the piece's recording for the
// music, and the files kept in the browser's storage. The game's blocking
// loop runs unchanged: each Present and WaitEvent yields to the browser
// (ASYNCIFY) until the next animation frame or event.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

class TWebBackend : public TBackend {
 public:
  TWebBackend();
  ~TWebBackend() override;
  TWebBackend(const TWebBackend&) = delete;
  TWebBackend& operator=(const TWebBackend&) = delete;

  // Makes folder the browser's persistent storage, shared by every tab of
  // the page, and waits for what was kept there to be read back. A file's
  // flush (fsync, as the small-file helpers flush every write) waits until
  // the files this tab changed are saved to the storage, and fails as a
  // disk would when they cannot be; the first flush of a write first waits
  // for the other tabs' writes to end and reads their files into the
  // folder, so that a write which merges with the file it replaces merges
  // with the storage's copy. Files other tabs save appear in the folder
  // between frames. False when the browser keeps nothing: the folder then
  // lasts until the page closes, and the page says so.
  bool OpenStorage(const std::string& folder);

  // What the page's "Import .zbo" button does with a chosen file: the
  // program's own check and write. Returns an error for the player, empty
  // when the file was taken. Files go into folder (the page asks before one
  // there is replaced).
  using TImporter = std::function<std::string(const std::string& name, const std::string& bytes)>;
  void SetImporter(const std::string& folder, TImporter importer);

  // Called after every frame and while waiting, with putAway true when the
  // page was put away (hidden: another tab, or closed or reloaded, which no
  // event of the program's own follows): the program writes what it must
  // not lose, at once. Returns an error for the page to show, empty when all
  // went well.
  using TPutAway = std::function<std::string(bool putAway)>;
  void SetPutAway(TPutAway putAway);

  // What the page's "Copy link" button shares: called after every frame,
  // it gives the stage code the link ends in, empty when there is none.
  using TShareCode = std::function<std::string()>;
  void SetShareCode(TShareCode shareCode);
  // For tests, after each frame: the texts' language and the open box's
  // text (murukaPage.language and murukaPage.box).
  using TTextsShown = std::function<std::pair<std::string, std::string>()>;
  void SetTextsShown(TTextsShown textsShown);

  // Called after a frame or while waiting, before the put-away call, when
  // the page came back to the front and other tabs had changed files
  // meanwhile: the program takes what it shows from them (they are in the
  // folder already).
  using TOthersChanged = std::function<void()>;
  void SetOthersChanged(TOthersChanged othersChanged);

  // The program has ended: the page shows so, with a way to start again.
  void ShowEnded();
  // The program cannot start: the page shows the message instead.
  static void ShowFatal(const std::string& title, const std::string& text);
  // The browser's languages, the preferred first (navigator.languages).
  static std::vector<std::string> PreferredLanguages();

  uint32_t Milliseconds() override;
  bool PollEvent(TInputEvent& event) override;
  bool WaitEvent(TInputEvent& event) override;

  void OpenDisplay(bool fullScreen) override;
  void CloseDisplay() override;
  bool ScreenAvailable() override { return true; }
  void Present(const TDirectDrawSurface& picture) override;
  void SetCursorHidden(bool hidden) override;
  void SetWindowTitle(const std::string& title) override;
  // The page has no window placement of its own to keep.
  void StoreWindowPlacement() override {}
  bool RestoreWindowPlacement() override { return false; }
  void SetTextInput(bool on) override;

  bool OpenAudio() override;
  int LoadWave(const uint8_t* data, size_t size) override;
  void PlayWave(int handle) override;

  void OpenMusic(const std::string& path) override;
  void MusicRewind() override;
  void MusicPlay() override;
  void MusicStop() override;
  bool MusicPlaying() override;

  // No thread here: the jobs run a part at a time between frames.
  void RunInBackground(std::shared_ptr<TBackgroundJob> job) override;
  void FilePicked(const std::string& path) override;
  // The page's Clipboard API: its answer comes later, and a refusal shows
  // in the page's notice line.
  void SetClipboardText(const std::string& text) override;

  // Time given to background jobs in each frame.
  static constexpr double JobBudgetMs = 4;

 private:
  bool displayOpen_ = false;
  bool switching_ = false;  // CloseDisplay came before this OpenDisplay
  bool audioOpen_ = false;
  int waves_ = 0;
  bool musicOpen_ = false;
  std::vector<uint32_t> rgba_;  // the picture as the canvas takes it (bytes R, G, B, A)
  std::vector<std::shared_ptr<TBackgroundJob>> jobs_;
  TImporter importer_;
  TPutAway putAway_;
  TShareCode shareCode_;
  TTextsShown textsShown_;
  std::pair<std::string, std::string> shownTexts_;
  std::string sharedCode_;       // what the page was last given
  std::vector<char> eventText_;  // an event's text (a paste may be long)
  TOthersChanged othersChanged_;

  // Runs jobs until the budget is spent or none is left.
  void RunJobs(double budgetMs);
  // The page's import requests, answered with the importer.
  void TakeImports();
  // Runs othersChanged_ when it is due, then putAway_, telling it whether
  // the page was put away.
  void CheckPutAway();
  // Gives the page the share code when it changed.
  void CheckShareCode();
  void CheckTextsShown();
};
