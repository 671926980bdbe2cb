// Reading and writing uncompressed BMP files.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "platform/bitmap.h"

namespace {

// Checks the BMP encoder and decoder against each other and against files built byte by byte.
// MakeBitmap supplies pictures whose pixels all come from their palette at 4 and 8 bits, with 16
// or 200 distinct colours, so a pixel leads back to exactly one index. The encoder's output is
// decoded again, cut short, given one bad header field or randomly altered. Decoding must fail
// with runtime_error, while the encoder refuses a bad picture with invalid_argument. The handmade
// files catch a mistake that both directions share, which a round trip would hide.
TBitmap MakeBitmap(int width, int height, int bitCount) {
  TBitmap bmp;
  bmp.Width = width;
  bmp.Height = height;
  bmp.BitCount = bitCount;
  if (bitCount <= 8) {
    int colours = bitCount == 4 ? 16 : 200;
    for (int i = 0; i < colours; ++i) bmp.Palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int n = x * 3 + y * 5;
      bmp.Pixels.push_back(bitCount <= 8 ? bmp.Palette[size_t(n) % bmp.Palette.size()]
                                         : TRGB{uint8_t(x), uint8_t(y), uint8_t(n)});
    }
  return bmp;
}

TBitmap Decode(const std::vector<uint8_t>& bytes) { return DecodeBmp(bytes.data(), bytes.size()); }

// Stores v with its lowest byte first, as BMP headers need on any host. The vector must already
// reach at + 4 bytes, since nothing is appended.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

TEST(Bmp, RoundTripsEveryDepthAndRowPadding) {
  // The widths give rows with and without padding: 8 pixels at 4 bits fill 4 bytes exactly, while
  // 33 pixels at 24 bits take 99 bytes and are padded to 100.
  for (int bits : {4, 8, 24})
    for (int width : {1, 2, 3, 5, 7, 8, 33})
      for (int height : {1, 4}) {
        TBitmap original = MakeBitmap(width, height, bits);
        std::vector<uint8_t> file = EncodeBmp(original);
        // Rounds the row's bits up to whole 32-bit units, then converts to bytes. Five pixels at 4
        // bits are 20 bits: (20 + 31) / 32 is 1, so 4 bytes.
        size_t stride = size_t((width * bits + 31) / 32 * 4);
        // 54 is the 14-byte file header and the 40-byte info header; each palette entry adds 4
        // bytes.
        EXPECT_EQ(file.size(), 54 + original.Palette.size() * 4 + stride * size_t(height));
        TBitmap back = Decode(file);
        EXPECT_EQ(back.Width, width);
        EXPECT_EQ(back.Height, height);
        EXPECT_EQ(back.BitCount, bits);
        EXPECT_EQ(back.Palette, original.Palette);
        EXPECT_EQ(back.Pixels, original.Pixels) << bits << " bit " << width << "x" << height;
      }
}

// A hand-made 3x2 24-bit file, to pin down the byte layout independently of
// the encoder: BGR order, rows padded to 4 bytes.
std::vector<uint8_t> Handmade24(bool topDown) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, 54 + 2 * 12);
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  // A negative height marks rows stored from the top down. The cast keeps the two's complement
  // bits, 0xFFFFFFFE.
  Put32(b, 22, topDown ? uint32_t(-2) : 2u);
  b[26] = 1, b[28] = 24;
  // Three pixels take 9 bytes. The other 3 are deliberately not zero, so a decoder that read
  // padding as pixels would give wrong colours.
  const uint8_t rowA[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE};  // padding junk
  const uint8_t rowB[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0};
  b.insert(b.end(), rowA, rowA + 12);
  b.insert(b.end(), rowB, rowB + 12);
  return b;
}

TEST(Bmp, ReadsBottomUpAndTopDownRows) {
  TBitmap up = Decode(Handmade24(false));
  ASSERT_EQ(up.Pixels.size(), 6u);
  EXPECT_EQ(up.Pixels[0], (TRGB{30, 20, 10}));  // the last row in the file is the top
  EXPECT_EQ(up.Pixels[5], (TRGB{9, 8, 7}));
  TBitmap down = Decode(Handmade24(true));
  // The sign says only how the rows are ordered; the decoded height is positive either way.
  EXPECT_EQ(down.Height, 2);
  EXPECT_EQ(down.Pixels[0], (TRGB{3, 2, 1}));
  EXPECT_EQ(down.Pixels[2], (TRGB{9, 8, 7}));
  EXPECT_EQ(down.Pixels[3], (TRGB{30, 20, 10}));
}

TEST(Bmp, ReadsFourBitNibblesHighFirstAndAShortColourTable) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B', b[1] = 'M';
  // The pixels start after the three table entries, at 66, not after the 16 that 4 bits could
  // address. The file size field stays 0, and the decoder accepts that.
  Put32(b, 10, 54 + 3 * 4);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  Put32(b, 22, 1);
  b[26] = 1, b[28] = 4;
  Put32(b, 46, 3);  // three colours used
  // Entries are blue, green, red and a spare byte, so these are red, green and blue in that order.
  const uint8_t table[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
  b.insert(b.end(), table, table + 12);
  // Nibbles 2, 1 and 0 select blue, green and red. The fourth nibble lies beyond the width of 3
  // and must not become a pixel.
  const uint8_t row[4] = {0x21, 0x00, 0, 0};
  b.insert(b.end(), row, row + 4);
  TBitmap bmp = Decode(b);
  ASSERT_EQ(bmp.Palette.size(), 3u);
  EXPECT_EQ(bmp.Pixels, (std::vector<TRGB>{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}}));
}

TEST(Bmp, RejectsEveryTruncation) {
  for (int bits : {4, 8, 24}) {
    std::vector<uint8_t> file = EncodeBmp(MakeBitmap(5, 3, bits));
    // The longest cut loses only one padding byte of the last row, and even that has to be
    // refused.
    for (size_t n = 0; n < file.size(); ++n) {
      std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
      EXPECT_THROW(Decode(cut), std::runtime_error) << bits << " bit cut to " << n;
    }
  }
  EXPECT_THROW(DecodeBmp(nullptr, 0), std::runtime_error);
}

TEST(Bmp, RejectsMalformedHeaders) {
  const std::vector<uint8_t> good8 = EncodeBmp(MakeBitmap(5, 3, 8));
  const std::vector<uint8_t> good4 = EncodeBmp(MakeBitmap(5, 3, 4));
  // Each case overwrites one field, lowest byte first, and bytes limits the write to that field so
  // its neighbours stay valid. The height INT_MIN has no positive counterpart in 32 bits, and a
  // width of 1 << 30 at 8 bits makes a row of 2^33 bits, past 32-bit arithmetic.
  struct Case { const char* what; const std::vector<uint8_t>* base; size_t at; uint32_t value; int bytes; } cases[] = {
      {"signature", &good8, 0, 'X', 1},
      {"header size 12", &good8, 14, 12, 4},
      {"header size past the end", &good8, 14, 0xFFFFFFF0u, 4},
      {"width 0", &good8, 18, 0, 4},
      {"negative width", &good8, 18, uint32_t(-5), 4},
      {"height 0", &good8, 22, 0, 4},
      {"height INT_MIN", &good8, 22, 0x80000000u, 4},
      {"huge width", &good8, 18, 1u << 30, 4},
      {"planes 2", &good8, 26, 2, 2},
      {"1 bit", &good8, 28, 1, 2},
      {"16 bits", &good8, 28, 16, 2},
      {"32 bits", &good8, 28, 32, 2},
      {"run-length compressed", &good8, 30, 1, 4},
      {"17 colours for 4 bits", &good4, 46, 17, 4},
      {"pixel data past the end", &good8, 10, 0xFFFFFF00u, 4},
      {"pixel data offset near the end", &good8, 10, uint32_t(good8.size() - 4), 4},
      {"colour table shorter than the pixels need", &good8, 46, 2, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = *c.base;
    for (int i = 0; i < c.bytes; ++i) bad[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
    EXPECT_THROW(Decode(bad), std::runtime_error) << c.what;
  }
}

TEST(Bmp, SurvivesRandomCorruption) {
  // Whatever the bytes, decoding either fails cleanly or yields a picture
  // whose pixel count matches its size (the sanitizers watch the reads).
  std::mt19937 random(12345);
  const std::vector<uint8_t> files[] = {EncodeBmp(MakeBitmap(7, 5, 4)), EncodeBmp(MakeBitmap(7, 5, 8)),
                                        EncodeBmp(MakeBitmap(7, 5, 24))};
  int decoded = 0, rejected = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = files[round % 3];
    int flips = 1 + int(random() % 4);
    // All three files are longer than 70 bytes, so the changes fall in the headers and the first
    // bytes after them, where they matter most to the decoder.
    for (int i = 0; i < flips; ++i) bytes[random() % std::min<size_t>(bytes.size(), 70)] = uint8_t(random());
    try {
      TBitmap bmp = Decode(bytes);
      ASSERT_EQ(bmp.Pixels.size(), size_t(bmp.Width) * size_t(bmp.Height));
      ASSERT_TRUE(bmp.BitCount == 4 || bmp.BitCount == 8 || bmp.BitCount == 24);
      ++decoded;
    } catch (const std::runtime_error&) {
      ++rejected;
    }
  }
  EXPECT_GT(decoded, 0);  // corruption of unused fields still decodes
  EXPECT_GT(rejected, 0);
}

TEST(Bmp, EncodeRefusesWhatItCannotWrite) {
  TBitmap bmp = MakeBitmap(4, 4, 8);
  // The palette entry whose first component is 1 is {1, 254, 7}, so no index stands for this
  // colour.
  bmp.Pixels[5] = {1, 1, 1};  // not in the palette
  EXPECT_THROW(EncodeBmp(bmp), std::invalid_argument);
  TBitmap shortPixels = MakeBitmap(4, 4, 24);
  shortPixels.Pixels.pop_back();
  EXPECT_THROW(EncodeBmp(shortPixels), std::invalid_argument);
  TBitmap depth = MakeBitmap(4, 4, 24);
  depth.BitCount = 16;
  EXPECT_THROW(EncodeBmp(depth), std::invalid_argument);
  TBitmap bigPalette = MakeBitmap(4, 4, 4);
  bigPalette.Palette.push_back({1, 2, 3});
  EXPECT_THROW(EncodeBmp(bigPalette), std::invalid_argument);
  TBitmap empty = MakeBitmap(4, 4, 24);
  empty.Width = 0;
  // The pixel count now agrees with 0 x 4, which leaves the zero width as the only reason to
  // refuse.
  empty.Pixels.clear();
  EXPECT_THROW(EncodeBmp(empty), std::invalid_argument);
}

}  // namespace
