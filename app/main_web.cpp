// Program entry of the page: the game on the web backend, its files in the
// browser's storage, started as every program that runs it starts it, and
// the message loop until Esc.
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "editor/stage_code.h"
#include "editor/stage_file.h"
#include "game/rules/board.h"
#include "platform/file_dialog_model.h"
#include "platform/small_file.h"
#include "platform/mo_catalogues.h"
#include "platform/translation.h"
#include "platform/web/web_backend.h"

namespace {

// pass.dat, record.dat and user/ (kept by the browser).
const char* const DataDir = "/muruka2";
// The piece, built into the program.
const char* const MusicPath = "/game/muruka2.mid";
// The message catalogues, built into the program.
const char* const LocaleDir = "/game/locale";
// Larger than any stage file worth keeping.
constexpr size_t ImportLimit = 64 * 1024;

// A stage file from the player's computer, taken into user/ when LOAD would
// take it.
std::string ImportStage(const std::string& name, const std::string& bytes) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name[0] == '.')
    return "the name cannot be a file name here.";
  if (!MatchesFilePattern(name, "*.zbo")) return "only .zbo stage files can be imported.";
  if (bytes.size() > ImportLimit) return "the file is too large to be a stage file.";
  const std::string line = ReadFirstLine(bytes);
  if (!IsValidStageLine(line))
    return "it is not a stage file: its first line must be " + std::to_string(StageLength) +
           " digits 0 to 9 (it has " + std::to_string(line.size()) + " characters).";
  WriteSmallFile(std::string(DataDir) + "/user/" + name, [&] { return bytes; });
  return {};
}

}  // namespace

int main() {
  std::unique_ptr<TWebBackend> backend;
  std::unique_ptr<TTextRenderer> text;
  std::unique_ptr<TApplication> app;
  std::unique_ptr<TForm1> form;
  try {
    backend = std::make_unique<TWebBackend>();
    backend->OpenStorage(DataDir);
    // As an installed game makes it; a failure shows when a stage is saved.
    std::error_code ignored;
    std::filesystem::create_directories(std::string(DataDir) + "/user", ignored);
    backend->SetImporter(std::string(DataDir) + "/user", ImportStage);
    // The browser's languages pick the texts' as a locale does on the
    // desktop; the help panel's switch, kept in record.dat with the
    // records in the browser's storage, overrides it at StartUp.
    UseCatalogues(MoCatalogues(CatalogueDomain, LocaleDir));
    SetLanguage(ChooseLanguageOf(TWebBackend::PreferredLanguages(), CatalogueLanguages()));
    text = std::make_unique<TTextRenderer>(GameFont());
    app = std::make_unique<TApplication>(*backend, *text);
    auto seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    form = StartUp(*app, DataDir, seed, {MusicPath});
    // Closing the page is not the window's close: nothing runs after it,
    // and the browser may drop a save begun as the page goes. So the game
    // keeps its progress as it grows, and writes it each time the page is
    // put away, as on exit; stages are saved by the editor and records as
    // they change.
    backend->SetPutAway([&form](bool putAway) { return form ? form->Game.KeepProgress(putAway) : std::string(); });
    backend->SetOthersChanged([&form] {
      if (form) form->Game.TakeKeptProgress();
    });
    backend->SetTextsShown([&app] { return std::make_pair(Language(), app ? app->OpenBoxText() : std::string()); });
    // "Copy link": the stage in the editor, once there is one.
    backend->SetShareCode([&form] {
      if (!form || !IsValidStageLine(form->Game.GameState.EditStage)) return std::string();
      return EncodeStageCode(form->Game.GameState.EditStage);
    });
  } catch (const std::exception& e) {
    // Nothing to show the game's own box in: the page shows the message.
    TWebBackend::ShowFatal(GameTitle, e.what());
    return 1;
  }
  app->Run(*form);
  backend->SetPutAway({});
  backend->SetOthersChanged({});
  backend->SetShareCode({});
  form.reset();  // pass.dat is written, and saved by its flush
  backend->ShowEnded();
  return 0;
}
