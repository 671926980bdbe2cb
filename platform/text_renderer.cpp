// Text in a Japanese face: the face is found through fontconfig, mapped into
// memory once, opened once per pixel size, and every rasterised string is
// kept as an alpha mask so a text drawn frame after frame is rasterised once.
#include "platform/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its own configuration files;
// that is the library's, not ours, and must not fail every sanitised run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

constexpr int DefaultPoints = 9;
constexpr size_t MaskCacheLimit = 512;
// Masks are also bounded by their bytes: a growing banner makes a new size
// every frame, and huge masks must not pile up.
constexpr size_t MaskCacheBytes = size_t(16) << 20;
// Text taller than this is rasterised at this height and scaled when drawn:
// a banner that grows every frame then costs a scaled copy, not a fresh
// rasterisation of a screen-sized string.
constexpr int LargestRasterPixels = 160;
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

struct TMask {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // width * height coverage values
};

}  // namespace

int FontPixelHeight(int points) {
  if (points == 0) points = DefaultPoints;
  return int(std::lround(std::abs(points) * 96.0 / 72.0));
}

struct TTextRenderer::Impl {
  std::unique_ptr<TMappedFile> fontFile;
  long rasterCount = 0;
  bool ttfStarted = false;

  // Open fonts by pixel size, most recently used first.
  std::list<std::pair<int, TTF_Font*>> fonts;

  // Rasterised strings by size and text, most recently used first.
  std::list<std::pair<std::string, TMask>> masks;
  std::unordered_map<std::string, std::list<std::pair<std::string, TMask>>::iterator> maskIndex;
  size_t maskBytes = 0;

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

  // The mask of text at a raster height (at most LargestRasterPixels).
  const TMask& Mask(int rasterPixels, const std::string& text) {
    std::string key = std::to_string(rasterPixels);
    key += '\0';
    key += text;
    auto found = maskIndex.find(key);
    if (found != maskIndex.end()) {
      masks.splice(masks.begin(), masks, found->second);
      return found->second->second;
    }
    TMask mask = Rasterise(FontAt(rasterPixels), text);
    maskBytes += mask.alpha.size();
    masks.emplace_front(key, std::move(mask));
    maskIndex[key] = masks.begin();
    while (masks.size() > 1 && (masks.size() > MaskCacheLimit || maskBytes > MaskCacheBytes)) {
      maskBytes -= masks.back().second.alpha.size();
      maskIndex.erase(masks.back().first);
      masks.pop_back();
    }
    return masks.front().second;
  }

  TMask Rasterise(TTF_Font* font, const std::string& text) {
    ++rasterCount;
    TMask mask;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) throw std::runtime_error(std::string("Cannot draw text: ") + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) throw std::runtime_error(std::string("Cannot draw text: ") + SDL_GetError());
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(size_t(mask.width) * mask.height);
    SDL_LockSurface(argb);
    for (int y = 0; y < mask.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < mask.width; ++x) mask.alpha[size_t(y) * mask.width + x] = uint8_t(row[x] >> 24);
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

namespace {
// Height at which text of a pixel height is rasterised, and the scale from it.
int RasterPixels(int pixels) { return std::min(pixels, LargestRasterPixels); }
int Scaled(int value, int pixels) {
  const int raster = RasterPixels(pixels);
  return raster == pixels ? value : int((int64_t(value) * pixels + raster / 2) / raster);
}
}  // namespace

int TTextRenderer::TextWidth(int points, const std::string& text) {
  if (text.empty()) return 0;
  const int pixels = FontPixelHeight(points);
  int width = 0, height = 0;
  if (TTF_SizeUTF8(impl_->FontAt(RasterPixels(pixels)), text.c_str(), &width, &height) != 0)
    throw std::runtime_error(std::string("Cannot measure text: ") + TTF_GetError());
  return Scaled(width, pixels);
}

int TTextRenderer::TextHeight(int points) {
  const int pixels = FontPixelHeight(points);
  return Scaled(TTF_FontHeight(impl_->FontAt(RasterPixels(pixels))), pixels);
}

void TTextRenderer::Draw(TDirectDrawSurface& surface, int x, int y, int points, uint32_t rgb,
                         bool solid, const std::string& text) {
  if (text.empty()) return;
  const int pixels = FontPixelHeight(points);
  const TMask& mask = impl_->Mask(RasterPixels(pixels), text);
  // The drawn size: the mask's own, or scaled up for large text.
  const int width = Scaled(mask.width, pixels);
  const int height = Scaled(mask.height, pixels);
  if (width <= 0 || height <= 0) return;
  const int boxHeight = std::max(height, TextHeight(points));
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = int(std::min<int64_t>(int64_t(x) + width, surface.Width()));
  if (solid) {
    const int bottom = int(std::min<int64_t>(int64_t(y) + boxHeight, surface.Height()));
    for (int py = top; py < bottom; ++py)
      for (int px = left; px < right; ++px) surface.At(px, py) = 0xFFFFFF;
  }
  if (left >= right) return;
  // Mask column of every drawn column (nearest sampling when scaled).
  std::vector<int> column(size_t(right - left));
  for (int px = left; px < right; ++px)
    column[size_t(px - left)] = int(int64_t(px - x) * mask.width / width);
  const int bottom = int(std::min<int64_t>(int64_t(y) + height, surface.Height()));
  const uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  for (int py = top; py < bottom; ++py) {
    const int row = int(int64_t(py - y) * mask.height / height);
    const uint8_t* alphaRow = &mask.alpha[size_t(row) * mask.width];
    for (int px = left; px < right; ++px) {
      const uint32_t a = alphaRow[column[size_t(px - left)]];
      if (a == 0) continue;
      uint32_t& dst = surface.At(px, py);
      if (a == 255) {
        dst = (r << 16) | (g << 8) | b;
        continue;
      }
      const uint32_t dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255;
      const uint32_t nr = (r * a + dr * (255 - a) + 127) / 255;
      const uint32_t ng = (g * a + dg * (255 - a) + 127) / 255;
      const uint32_t nb = (b * a + db * (255 - a) + 127) / 255;
      dst = (nr << 16) | (ng << 8) | nb;
    }
  }
}

long TTextRenderer::RasterCount() const { return impl_->rasterCount; }
