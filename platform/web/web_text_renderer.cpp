// Text in the browser: IPA P Gothic, the desktop's face, shipped with the
// page and rasterised with stb_truetype, laid out and cached as on the
// desktop so that boxes, dialogs and the game's lines land where they do
// there. The page starts with a subset of the face that holds the game's
// own texts; a text that needs a character the subset lacks (a typed name)
// asks for the whole face, drawn from the moment it has arrived.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/stb/stb_text_face.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"

#ifndef MURUKA_WEB_FONT_FILE
#error "MURUKA_WEB_FONT_FILE: where the page's font file lies"
#endif
#ifndef MURUKA_WEB_SUBSET_FILE
#error "MURUKA_WEB_SUBSET_FILE: where the subset of the face lies when the page starts with it"
#endif

namespace {

const char* const NoFontMessage = "No Japanese font found: ";

bool Readable(const char* path) { return access(path, R_OK) == 0; }

// The page fetches the whole face into the file system, written in one
// piece, so the file is whole once it is there. Natively (the tests) it is
// put there by hand.
#ifdef __EMSCRIPTEN__
EM_JS(void, web_ask_for_whole_face, (const char* path), {
  if (typeof Module.wantWholeFace === 'function') Module.wantWholeFace(UTF8ToString(path));
});
#else
void web_ask_for_whole_face(const char*) {}
#endif

// Read whole in one piece: growing the buffer bit by bit would copy the
// 6 MB face again and again, and grow the page's heap as often.
std::vector<uint8_t> ReadFontFile(const char* path, const std::string& hint) {
  std::vector<uint8_t> bytes;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (file && std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(file.get());
    if (size > 0 && std::fseek(file.get(), 0, SEEK_SET) == 0) {
      bytes.resize(size_t(size));
      if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) bytes.clear();
    }
  }
  if (bytes.empty()) throw std::runtime_error(NoFontMessage + hint + " (cannot read " + path + ")");
  return bytes;
}

std::unique_ptr<TStbTextFace> OpenFace(const char* path, const std::string& hint) {
  std::unique_ptr<TStbTextFace> face;
  std::vector<uint8_t> bytes = ReadFontFile(path, hint);
  try {
    face = std::make_unique<TStbTextFace>(std::move(bytes));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(NoFontMessage + hint + " (" + path + ": " + e.what() + ")");
  }
  if (!face->HasGlyph(0x30E0) || !face->HasGlyph(0x4FEE))
    throw std::runtime_error(NoFontMessage + hint + " (" + path + " has no Japanese)");
  return face;
}

}  // namespace

struct TTextRenderer::Impl {
  std::unique_ptr<TStbTextFace> face;
  TTextMaskCache masks;
  std::string hint;
  bool whole = false;   // the face is the whole face, not the subset
  bool wanted = false;  // a text needed the whole face, which has not arrived

  // The whole face once a text has needed it and it has arrived: the texts
  // drawn from then on are drawn anew with it.
  void TakeWholeFace() {
    if (!wanted || !Readable(MURUKA_WEB_FONT_FILE)) return;
    wanted = false;
    whole = true;  // asked for no more, whatever came
    try {
      face = OpenFace(MURUKA_WEB_FONT_FILE, hint);
    } catch (const std::runtime_error& e) {
      // The subset still draws every text of the game's own.
      std::fprintf(stderr, "The whole face cannot be used: %s\n", e.what());
      return;
    }
    masks.Clear();
  }
  // Asks for the whole face when the subset cannot draw text.
  void Need(const std::string& text) {
    if (whole || face->Covers(text)) return;
    wanted = true;
    web_ask_for_whole_face(MURUKA_WEB_FONT_FILE);
  }
};

// The page holds one face, whatever family is asked for; the request's hint
// still names it when the file is missing or is not a Japanese face. The
// whole face when it is there (the tools' pages), else the subset.
TTextRenderer::TTextRenderer(const TFontRequest& request) : impl_(std::make_unique<Impl>()) {
  impl_->hint = request.InstallHint;
  impl_->whole = Readable(MURUKA_WEB_FONT_FILE) || !Readable(MURUKA_WEB_SUBSET_FILE);
  impl_->face = OpenFace(impl_->whole ? MURUKA_WEB_FONT_FILE : MURUKA_WEB_SUBSET_FILE, request.InstallHint);
}

TTextRenderer::~TTextRenderer() = default;

int TTextRenderer::TextWidth(int points, const std::string& text) {
  if (text.empty()) return 0;
  impl_->TakeWholeFace();
  impl_->Need(text);
  const int pixels = FontPixelHeight(points);
  return TextScaled(impl_->face->Width(TextRasterPixels(pixels), text), pixels);
}

int TTextRenderer::TextHeight(int points) {
  const int pixels = FontPixelHeight(points);
  return TextScaled(impl_->face->LineHeight(TextRasterPixels(pixels)), pixels);
}

void TTextRenderer::Draw(TDirectDrawSurface& surface, int x, int y, int points, uint32_t rgb, bool solid,
                         const std::string& text) {
  if (text.empty()) return;
  impl_->TakeWholeFace();
  const int pixels = FontPixelHeight(points);
  const int raster = TextRasterPixels(pixels);
  const TTextMask& mask = impl_->masks.Get(raster, text, [&] {
    impl_->Need(text);
    return impl_->face->Rasterise(raster, text);
  });
  DrawTextMask(surface, x, y, mask, pixels, TextHeight(points), rgb, solid);
}

long TTextRenderer::RasterCount() const { return impl_->masks.RasterCount(); }
