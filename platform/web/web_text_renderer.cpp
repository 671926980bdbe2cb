// Text in the browser: IPA P Gothic, the desktop's face, shipped with the
// page and rasterised with stb_truetype, laid out and cached as on the
// desktop so that boxes, dialogs and the game's lines land where they do
// there.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/stb/stb_text_face.h"
#include "platform/text_mask.h"
#include "platform/text_renderer.h"

#ifndef MURUKA_WEB_FONT_FILE
#error "MURUKA_WEB_FONT_FILE: where the page's font file lies"
#endif

namespace {

const char* const NoFontMessage = "No Japanese font found: ";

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

}  // namespace

struct TTextRenderer::Impl {
  std::unique_ptr<TStbTextFace> face;
  TTextMaskCache masks;
};

// The page holds one face, whatever family is asked for; the request's hint
// still names it when the file is missing or is not a Japanese face.
TTextRenderer::TTextRenderer(const TFontRequest& request) : impl_(std::make_unique<Impl>()) {
  const char* path = MURUKA_WEB_FONT_FILE;
  std::vector<uint8_t> bytes = ReadFontFile(path, request.InstallHint);
  try {
    impl_->face = std::make_unique<TStbTextFace>(std::move(bytes));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(NoFontMessage + request.InstallHint + " (" + path + ": " + e.what() + ")");
  }
  if (!impl_->face->HasGlyph(0x30E0) || !impl_->face->HasGlyph(0x4FEE))
    throw std::runtime_error(NoFontMessage + request.InstallHint + " (" + path + " has no Japanese)");
}

TTextRenderer::~TTextRenderer() = default;

int TTextRenderer::TextWidth(int points, const std::string& text) {
  if (text.empty()) return 0;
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
  const int pixels = FontPixelHeight(points);
  const int raster = TextRasterPixels(pixels);
  const TTextMask& mask = impl_->masks.Get(raster, text, [&] { return impl_->face->Rasterise(raster, text); });
  DrawTextMask(surface, x, y, mask, pixels, TextHeight(points), rgb, solid);
}

long TTextRenderer::RasterCount() const { return impl_->masks.RasterCount(); }
