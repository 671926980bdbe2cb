// Text in a Japanese face: the face is found through fontconfig, mapped into
// memory once, opened once per pixel size, and every rasterised string is
// kept as an alpha mask (platform/text_mask.h) so a text drawn frame after
// frame is rasterised once.
#include "platform/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <list>
#include <stdexcept>

#include "platform/surface.h"
#include "platform/text_mask.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its own configuration files;
// that is the library's, not ours, and must not fail every sanitised run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

constexpr size_t FontCacheLimit = 48;

const char* const NoFontMessage = "No Japanese font found: ";

// A face is good enough only when it covers kana and kanji.
bool CoversJapanese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  return FcCharSetHasChar(chars, 0x30E0) && FcCharSetHasChar(chars, 0x4FEE);
}

// The file of the best match for a family (empty: any family) in Japanese.
std::string MatchFontFile(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (font) {
    FcChar8* path = nullptr;
    if (CoversJapanese(font) && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(font);
  }
  return file;
}

// The face's file mapped read-only rather than read: the rasteriser touches
// only the tables and glyphs it uses, so the file (6 MB for IPA P Gothic)
// costs neither its whole size in memory nor a read of every byte at
// start-up.
class TMappedFile {
 public:
  TMappedFile(const std::string& path, const std::string& hint) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
      size_ = size_t(st.st_size);
      void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) data_ = static_cast<const uint8_t*>(data);
    }
    if (fd >= 0) close(fd);
    if (!data_) throw std::runtime_error(NoFontMessage + hint + " (cannot read " + path + ")");
  }
  ~TMappedFile() { munmap(const_cast<uint8_t*>(data_), size_); }
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

struct TTextRenderer::Impl {
  std::unique_ptr<TMappedFile> fontFile;
  bool ttfStarted = false;

  // Open fonts by pixel size, most recently used first.
  std::list<std::pair<int, TTF_Font*>> fonts;

  TTextMaskCache masks;

  ~Impl() {
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    if (ttfStarted) TTF_Quit();
  }

  TTF_Font* FontAt(int pixels) {
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
      if (it->first == pixels) {
        fonts.splice(fonts.begin(), fonts, it);
        return it->second;
      }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontFile->data(), int(fontFile->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!font) throw std::runtime_error(std::string("Cannot open the font: ") + TTF_GetError());
    fonts.emplace_front(pixels, font);
    if (fonts.size() > FontCacheLimit) {
      TTF_CloseFont(fonts.back().second);
      fonts.pop_back();
    }
    return font;
  }

  TTextMask Rasterise(TTF_Font* font, const std::string& text) {
    TTextMask mask;
    // SDL_ttf refuses a line of zero-width characters only; it draws nothing.
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 && width == 0) return mask;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) throw std::runtime_error(std::string("Cannot draw text: ") + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) throw std::runtime_error(std::string("Cannot draw text: ") + SDL_GetError());
    mask.Width = argb->w;
    mask.Height = argb->h;
    mask.Alpha.resize(size_t(mask.Width) * mask.Height);
    SDL_LockSurface(argb);
    for (int y = 0; y < mask.Height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < mask.Width; ++x) mask.Alpha[size_t(y) * mask.Width + x] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return mask;
  }
};

TTextRenderer::TTextRenderer(const TFontRequest& request) {
  std::string file = MatchFontFile(request.Family.c_str());
  if (file.empty()) file = MatchFontFile(nullptr);
  if (file.empty()) throw std::runtime_error(NoFontMessage + request.InstallHint);
  auto impl = std::make_unique<Impl>();
  impl->fontFile = std::make_unique<TMappedFile>(file, request.InstallHint);
  // Impl's destructor pairs this with TTF_Quit; SDL_ttf counts the calls.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
  impl->ttfStarted = true;
  impl_ = std::move(impl);
}

TTextRenderer::~TTextRenderer() = default;

int TTextRenderer::TextWidth(int points, const std::string& text) {
  if (text.empty()) return 0;
  const int pixels = FontPixelHeight(points);
  int width = 0, height = 0;
  if (TTF_SizeUTF8(impl_->FontAt(TextRasterPixels(pixels)), text.c_str(), &width, &height) != 0)
    throw std::runtime_error(std::string("Cannot measure text: ") + TTF_GetError());
  return TextScaled(width, pixels);
}

int TTextRenderer::TextHeight(int points) {
  const int pixels = FontPixelHeight(points);
  return TextScaled(TTF_FontHeight(impl_->FontAt(TextRasterPixels(pixels))), pixels);
}

void TTextRenderer::Draw(TDirectDrawSurface& surface, int x, int y, int points, uint32_t rgb,
                         bool solid, const std::string& text) {
  if (text.empty()) return;
  const int pixels = FontPixelHeight(points);
  const int raster = TextRasterPixels(pixels);
  const TTextMask& mask = impl_->masks.Get(raster, text, [&] { return impl_->Rasterise(impl_->FontAt(raster), text); });
  DrawTextMask(surface, x, y, mask, pixels, TextHeight(points), rgb, solid);
}

long TTextRenderer::RasterCount() const { return impl_->masks.RasterCount(); }
