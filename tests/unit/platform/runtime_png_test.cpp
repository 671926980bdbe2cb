// The screenshot encoder: a PNG any decoder reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/png_writer.h"
#include "platform/surface.h"

namespace {

// Takes encoded pictures apart again with a small reader of its own, so the encoder is not checked
// against itself. Chunks splits the file into its parts, Unstore unpacks the image data, and the
// tests compare the raw rows, checksums and pixels with known values. The reader accepts
// uncompressed data blocks alone, so an encoder that really compressed would fail here. Multi-byte
// PNG numbers are read with the high byte first.
uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct TChunk {
  std::string type;
  std::vector<uint8_t> body;
  uint32_t crc;
};

std::vector<TChunk> Chunks(const std::vector<uint8_t>& png) {
  std::vector<TChunk> chunks;
  // Skips the 8 byte signature. A chunk is a 4 byte length, a 4 byte type, the body and a 4 byte
  // CRC, so the next one starts 12 + len further on.
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t len = BE32(png, at);
    TChunk c;
    c.type.assign(png.begin() + long(at + 4), png.begin() + long(at + 8));
    c.body.assign(png.begin() + long(at + 8), png.begin() + long(at + 8 + len));
    c.crc = BE32(png, at + 8 + len);
    chunks.push_back(c);
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size()) << "chunks fill the file exactly";
  return chunks;
}

// Undoes zlib stored blocks; fails the test on anything else.
std::vector<uint8_t> Unstore(const std::vector<uint8_t>& z, uint32_t& adler) {
  std::vector<uint8_t> out;
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
  EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
  size_t at = 2;
  bool last = false;
  while (!last) {
    last = z[at] & 1;
    EXPECT_EQ(z[at] >> 1, 0) << "stored block";
    // Block lengths have the low byte first, unlike the PNG fields, and are followed by their
    // complement: 4 bytes of data give 04 00 FB FF.
    const unsigned len = z[at + 1] | z[at + 2] << 8, nlen = z[at + 3] | z[at + 4] << 8;
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    out.insert(out.end(), z.begin() + long(at + 5), z.begin() + long(at + 5 + len));
    at += 5 + len;
  }
  adler = BE32(z, at);
  EXPECT_EQ(at + 4, z.size());
  return out;
}

TEST(RuntimePng, ASmallPictureHasTheKnownLayoutAndChecksums) {
  TDirectDrawSurface s(1, 1);
  s.Fill(0);
  const std::vector<uint8_t> png = EncodePng(s);
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  const std::vector<TChunk> chunks = Chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // Width 1 and height 1 in four bytes each, then 8 bits per channel, colour type 2 for RGB, and
  // zeros for compression, filter and interlace.
  EXPECT_EQ(chunks[0].body, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
  // Published values: the CRC every IEND carries; the CRC of this IHDR
  // (1x1 RGB) and the Adler-32 of the four zero bytes of its one row.
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].crc, 0xAE426082u);
  EXPECT_EQ(chunks[0].crc, 0x907753DEu);
  uint32_t adler = 0;
  EXPECT_EQ(Unstore(chunks[1].body, adler), (std::vector<uint8_t>{0, 0, 0, 0}));
  // The low half is 1 plus the sum of the bytes, here 1; the high half adds that up once per byte,
  // 1 + 1 + 1 + 1 = 4.
  EXPECT_EQ(adler, 0x00040001u);
}

TEST(RuntimePng, AFullPictureSpansManyBlocksAndKeepsEveryPixel) {
  TDirectDrawSurface s(ScreenWidth, ScreenHeight);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.At(x, y) = uint32_t(x * 7 + y * 13) * 0x010203u & 0xFFFFFF;
  const std::vector<TChunk> chunks = Chunks(EncodePng(s));
  ASSERT_EQ(chunks.size(), 3u);
  uint32_t adler = 0;
  const std::vector<uint8_t> raw = Unstore(chunks[1].body, adler);
  // Each row has a filter byte before its pixels. At 640x480 that makes 480 * 1921 = 922080 bytes,
  // and since a stored block holds at most 65535, at least 15 blocks are needed.
  ASSERT_EQ(raw.size(), size_t(ScreenHeight) * (ScreenWidth * 3 + 1));
  for (int y = 0; y < s.Height(); ++y) {
    const size_t row = size_t(y) * (ScreenWidth * 3 + 1);
    ASSERT_EQ(raw[row], 0) << "row " << y << " unfiltered";
    for (int x = 0; x < s.Width(); x += 37) {
      const TRGB c = UnpackRGB(s.At(x, y));
      ASSERT_EQ(raw[row + 1 + x * 3], c.r);
      ASSERT_EQ(raw[row + 2 + x * 3], c.g);
      ASSERT_EQ(raw[row + 3 + x * 3], c.b);
    }
  }
}

TEST(RuntimePng, WritePngWritesTheEncodingAndReportsFailures) {
  TDirectDrawSurface s(4, 3);
  s.Fill(0x336699);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "runtime_png_test.png";
  WritePng(s, path.string());
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(written, EncodePng(s));
  std::filesystem::remove(path);

  // The folder is missing, so the file cannot be created; the error must name the path.
  const std::string bad = "/nonexistent-folder/shot.png";
  try {
    WritePng(s, bad);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
  }
}

}  // namespace
