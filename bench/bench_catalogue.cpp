// Looking texts up in a translation catalogue of the game's size: the page's
// .mo reader beside the system libintl the desktop uses, on the same file
// made by msgfmt, and the reader's cost of reading the file at start-up.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mo_catalogue.h"

namespace {

namespace fs = std::filesystem;

// 400 texts of the game's kind (a line of the help panel, a box's question),
// every one translated, compiled once into a folder libintl reads.
struct TCatalogueFile {
  TCatalogueFile() {
    char pattern[] = "/tmp/muruka-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    folder = pattern;
    fs::create_directories(folder / "en" / "LC_MESSAGES");
    std::ofstream po(folder / "bench.po");
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int i = 0; i < 400; ++i) {
      ids.push_back("しずくは当たった矢印を押して回すぞぼ " + std::to_string(i * 7919 % 1000));
      po << "msgid \"" << ids.back() << "\"\nmsgstr \"A drop pushes and turns the arrow it hits " << i << "\"\n\n";
    }
    po.close();
    const fs::path mo = folder / "en" / "LC_MESSAGES" / "muruka-bench.mo";
    const std::string command = "msgfmt -o '" + mo.string() + "' '" + (folder / "bench.po").string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("msgfmt failed");
    std::ifstream in(mo, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    // libintl reads catalogues under a locale other than C.
    ::setenv("LANGUAGE", "en", 1);
    if (!std::setlocale(LC_ALL, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale");
    bindtextdomain("muruka-bench", folder.c_str());
  }
  ~TCatalogueFile() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::vector<std::string> ids;
  std::string bytes;
};

const TCatalogueFile& File() {
  static const TCatalogueFile file;
  return file;
}

void BM_CatalogueRead(benchmark::State& state) {
  const std::string& bytes = File().bytes;
  for (auto _ : state) benchmark::DoNotOptimize(TMoCatalogue::Parse(bytes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CatalogueRead);

// Every text in turn; where the translation is found must not matter.
void BM_CatalogueFindReader(benchmark::State& state) {
  const TMoCatalogue catalogue = TMoCatalogue::Parse(File().bytes);
  const auto& ids = File().ids;
  size_t i = 0;
  for (auto _ : state) {
    const char* found = catalogue.Find(ids[i].c_str());
    if (!found) state.SkipWithError("a text not found");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % ids.size();
  }
}
BENCHMARK(BM_CatalogueFindReader);

void BM_CatalogueFindLibintl(benchmark::State& state) {
  const auto& ids = File().ids;
  size_t i = 0;
  for (auto _ : state) {
    const char* found = dgettext("muruka-bench", ids[i].c_str());
    if (found == ids[i].c_str()) state.SkipWithError("a text not found");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % ids.size();
  }
}
BENCHMARK(BM_CatalogueFindLibintl);

}  // namespace

BENCHMARK_MAIN();
