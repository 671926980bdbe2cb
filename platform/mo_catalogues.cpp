/*
 * Lists a domain's languages at once but reads no catalogue until Open is called, which loads and
 * parses that language's file and returns a lookup into it.
 */
#include "platform/mo_catalogues.h"

#include <filesystem>
#include <memory>

#include "platform/errors.h"
#include "platform/mo_catalogue.h"
#include "platform/small_file.h"

namespace fs = std::filesystem;

namespace {
// Far above any catalogue of the game's few hundred texts.
constexpr size_t CatalogueLimit = 4 * 1024 * 1024;
}  // namespace

TCatalogues MoCatalogues(const std::string& domain, const std::string& localeDir) {
  TCatalogues catalogues;
  catalogues.Languages = LanguagesInLocaleDir(domain, localeDir);
  catalogues.Open = [domain, localeDir](const std::string& language) -> TCatalogues::TLookup {
    const std::string path = (fs::path(localeDir) / language / "LC_MESSAGES" / (domain + ".mo")).string();
    std::string bytes;
    try {
      bytes = ReadSmallFile(path, CatalogueLimit);
    } catch (const ESmallFileError& e) {
      throw EInOutError(path + ": " + e.what());
    }
    // The lookup shares ownership of the parsed catalogue, so it keeps working after Open returns,
    // and copies of it use the same one.
    auto catalogue = std::make_shared<TMoCatalogue>(TMoCatalogue::Parse(bytes));
    return [catalogue](const char* text) { return catalogue->Find(text); };
  };
  return catalogues;
}
