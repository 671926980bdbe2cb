// PNG encoder for screenshots: IHDR (8-bit RGB), one IDAT of zlib stored
// blocks with every row unfiltered, IEND.
#include "platform/png_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/errors.h"
#include "platform/surface.h"

namespace {

// The table is built once, on the first call. Each entry is what eight shift steps make of one
// byte value, so Crc32 can advance a whole byte per lookup.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = CrcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Reducing after every byte keeps both sums below 65521, so each fits its half of the result. The
// single byte 1 gives a = 2 and b = 2, hence 0x00020002.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  PutBE32(out, uint32_t(body.size()));
  // The checksum covers the type and body but not the length, so the start is noted after the
  // length is out. IEND, with no body, still gets one over its four letters.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const TDirectDrawSurface& picture) {
  const int w = picture.Width(), h = picture.Height();

  std::vector<uint8_t> raw;  // filter byte 0, then RGB per row
  raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const TRGB c = UnpackRGB(picture.At(x, y));
      raw.push_back(c.r);
      raw.push_back(c.g);
      raw.push_back(c.b);
    }
  }

  std::vector<uint8_t> zlib = {0x78, 0x01};
  constexpr size_t MaxStored = 65535;
  size_t pos = 0;
  // The body runs at least once because the stream needs a block marked last even when there are
  // no rows. A 640x480 picture has 922080 raw bytes: fourteen full blocks, then a last one of
  // 4590.
  do {
    const size_t len = std::min(MaxStored, raw.size() - pos);
    const bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);
    // Block lengths go low byte first, unlike the PutBE32 fields, and are repeated inverted: 4590
    // is written as EE 11 11 EE.
    zlib.push_back(uint8_t(len));
    zlib.push_back(uint8_t(len >> 8));
    zlib.push_back(uint8_t(~len));
    zlib.push_back(uint8_t(~len >> 8));
    zlib.insert(zlib.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
    pos += len;
  } while (pos < raw.size());
  // Taken over the raw rows, without the block headers.
  PutBE32(zlib, Adler32(raw));

  std::vector<uint8_t> header;
  PutBE32(header, uint32_t(w));
  PutBE32(header, uint32_t(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

void WritePng(const TDirectDrawSurface& picture, const std::string& path) {
  const std::vector<uint8_t> png = EncodePng(picture);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EInOutError(path + ": " + std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Kept before fclose can overwrite it; a failed write reports this value, a failed close the
  // newer errno.
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed)
    throw EInOutError(path + ": " + std::strerror(written ? errno : err));
}
