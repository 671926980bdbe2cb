// Uncompressed Windows BMP files of 4, 8 and 24 bits per pixel. Sheets come
// from files the program does not control, so every read is bounds-checked.
#include "platform/bitmap.h"

#include <stdexcept>
#include <unordered_map>

namespace {

// Converts between the bytes of a BMP file and a TBitmap, whose pixels are full colours held top
// row first whatever the file's order. Decoding passes through three gates: both headers, then the
// colour table, then the whole pixel area; only after its gate is a region read, so the pixel loop
// can fetch bytes unchecked. Encoding validates the picture first, then appends headers, table and
// rows in file order. Both directions share RowStride, so they agree on row padding, and both
// refuse sides over MaxSide. Bad input ends in an exception, never in a partial result.
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0;
// Larger sheets than this are certainly not ours; refusing them keeps a
// forged header from asking for gigabytes.
constexpr int64_t MaxSide = 1 << 15;

[[noreturn]] void Malformed(const std::string& why) {
  throw std::runtime_error("Invalid bitmap: " + why);
}

// A view over the caller's buffer, which is neither copied nor owned and must outlive the reader.
// Multi-byte values are assembled from single bytes, lowest first, so neither the host's byte
// order nor alignment matters.
class TReader {
 public:
  TReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Need(size_t offset, size_t count, const char* what) const {
    // The offset is tested first so that the subtraction cannot wrap, and offset + count is never
    // formed because it could overflow. With 100 bytes, offset 98 and count 4, 4 > 2 throws.
    if (offset > size_ || count > size_ - offset) Malformed(std::string("truncated ") + what);
  }
  uint16_t U16(size_t at) const {
    Need(at, 2, "header");
    return uint16_t(data_[at] | (data_[at + 1] << 8));
  }
  uint32_t U32(size_t at) const {
    Need(at, 4, "header");
    return uint32_t(data_[at]) | (uint32_t(data_[at + 1]) << 8) |
           (uint32_t(data_[at + 2]) << 16) | (uint32_t(data_[at + 3]) << 24);
  }
  int32_t I32(size_t at) const { return int32_t(U32(at)); }
  uint8_t Byte(size_t at) const { return data_[at]; }  // callers checked with Need

 private:
  const uint8_t* data_;
  size_t size_;
};

// Bytes in one file row, rounded up to a multiple of four. Five pixels of 24 bits are 120 bits:
// (120 + 31) / 32 * 4 = 16, so 15 bytes of colour and one of padding.
size_t RowStride(int64_t width, int bitCount) {
  return size_t((width * bitCount + 31) / 32 * 4);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// Lowest byte first, the order U32 reads back: 0x12345678 goes out as 78 56 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

TBitmap DecodeBmp(const uint8_t* data, size_t size) {
  // A null pointer with size 0 passes here and is stopped by the Need below, before data is
  // touched.
  if (!data && size) Malformed("no data");
  TReader in(data, size);
  in.Need(0, FileHeaderSize, "file header");
  if (data[0] != 'B' || data[1] != 'M') Malformed("missing BM signature");
  uint32_t pixelOffset = in.U32(10);

  uint32_t infoSize = in.U32(FileHeaderSize);
  // Longer info headers are accepted; their extra fields are ignored, and the colour table is
  // looked for after the full infoSize. The offsets below count from the start of the file, so 18
  // is byte 4 of the info header.
  if (infoSize < InfoHeaderSize) Malformed("unsupported header size " + std::to_string(infoSize));
  in.Need(FileHeaderSize, infoSize, "info header");
  int64_t width = in.I32(18);
  // Held in 64 bits because the height is negated below: -2147483648 has no positive counterpart
  // in 32 bits, but here it becomes 2147483648 and is refused as too large.
  int64_t rawHeight = in.I32(22);
  uint16_t planes = in.U16(26);
  int bitCount = in.U16(28);
  uint32_t compression = in.U32(30);
  uint32_t colorsUsed = in.U32(46);

  if (planes != 1) Malformed("plane count must be 1");
  if (bitCount != 4 && bitCount != 8 && bitCount != 24)
    Malformed("unsupported bit count " + std::to_string(bitCount));
  if (compression != BiRgb) Malformed("compressed bitmaps are not supported");
  bool topDown = rawHeight < 0;
  int64_t height = topDown ? -rawHeight : rawHeight;
  if (width <= 0 || height <= 0) Malformed("width and height must be positive");
  if (width > MaxSide || height > MaxSide) Malformed("picture too large");

  TBitmap bmp;
  bmp.Width = int(width);
  bmp.Height = int(height);
  bmp.BitCount = bitCount;

  if (bitCount <= 8) {
    uint32_t maxColors = 1u << bitCount;
    // Zero colours used means a full table, 16 entries for 4 bits or 256 for 8. A smaller count is
    // legal, which is why each pixel's index is checked against the table later.
    uint32_t count = colorsUsed ? colorsUsed : maxColors;
    if (count > maxColors) Malformed("colour table larger than the bit count allows");
    size_t tableAt = FileHeaderSize + infoSize;
    in.Need(tableAt, size_t(count) * 4, "colour table");
    bmp.Palette.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      size_t at = tableAt + size_t(i) * 4;
      bmp.Palette.push_back({in.Byte(at + 2), in.Byte(at + 1), in.Byte(at)});
    }
  }

  size_t stride = RowStride(width, bitCount);
  // Checks all rows at once, before the pixel memory is allocated, so a short file cannot cause a
  // large allocation. The pixel loop's unchecked reads depend on this.
  in.Need(pixelOffset, stride * size_t(height), "pixel data");
  bmp.Pixels.resize(size_t(width) * size_t(height));
  for (int64_t row = 0; row < height; ++row) {
    // Turns bottom-up files over: with a height of 3, output row 0 comes from file row 2. A
    // negative height marks a file already top-down.
    int64_t fileRow = topDown ? row : height - 1 - row;
    size_t rowAt = pixelOffset + size_t(fileRow) * stride;
    TRGB* out = &bmp.Pixels[size_t(row) * size_t(width)];
    for (int64_t col = 0; col < width; ++col) {
      if (bitCount == 24) {
        size_t at = rowAt + size_t(col) * 3;
        out[col] = {in.Byte(at + 2), in.Byte(at + 1), in.Byte(at)};
        continue;
      }
      // At 4 bits the left pixel of a pair is the high half of the byte: 0x3A gives index 3 for
      // column 0 and 10 for column 1.
      uint8_t index = bitCount == 8 ? in.Byte(rowAt + size_t(col))
                                    : uint8_t((in.Byte(rowAt + size_t(col) / 2) >> (col % 2 ? 0 : 4)) & 15);
      if (index >= bmp.Palette.size())
        Malformed("pixel colour " + std::to_string(index) + " outside the colour table");
      out[col] = bmp.Palette[index];
    }
  }
  return bmp;
}

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
  const int bits = bitmap.BitCount;
  if (bits != 4 && bits != 8 && bits != 24)
    throw std::invalid_argument("EncodeBmp: bit count must be 4, 8 or 24");
  if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Width > MaxSide || bitmap.Height > MaxSide)
    throw std::invalid_argument("EncodeBmp: width and height must be 1.." + std::to_string(MaxSide));
  const size_t width = size_t(bitmap.Width), height = size_t(bitmap.Height);
  if (bitmap.Pixels.size() != width * height)
    throw std::invalid_argument("EncodeBmp: pixel count does not match width x height");

  std::unordered_map<uint32_t, uint8_t> indexOf;
  size_t paletteSize = 0;
  if (bits <= 8) {
    paletteSize = bitmap.Palette.size();
    if (paletteSize == 0 || paletteSize > (size_t(1) << bits))
      throw std::invalid_argument("EncodeBmp: colour table must hold 1.." +
                                  std::to_string(1 << bits) + " colours");
    // Runs from the last entry to the first so that the lowest index wins when a colour occurs
    // twice: in black, red, black, black ends up as 0, not 2.
    for (size_t i = paletteSize; i-- > 0;) indexOf[PackRGB(bitmap.Palette[i])] = uint8_t(i);
  }

  const size_t stride = RowStride(int64_t(width), bits);
  const size_t pixelOffset = FileHeaderSize + InfoHeaderSize + paletteSize * 4;
  // Fits the header's 32-bit field even at the limits: 32768 rows of 98304 bytes are 3221225472,
  // plus at most a small header and table.
  const size_t fileSize = pixelOffset + stride * height;
  std::vector<uint8_t> out;
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, uint32_t(fileSize));
  PutU32(out, 0);
  PutU32(out, uint32_t(pixelOffset));
  PutU32(out, InfoHeaderSize);
  PutU32(out, uint32_t(bitmap.Width));
  PutU32(out, uint32_t(bitmap.Height));  // positive: rows bottom-up
  PutU16(out, 1);
  PutU16(out, uint16_t(bits));
  PutU32(out, BiRgb);
  PutU32(out, uint32_t(stride * height));
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, uint32_t(paletteSize));
  PutU32(out, 0);
  for (size_t i = 0; i < paletteSize; ++i) {
    const TRGB& c = bitmap.Palette[i];
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }

  // One buffer serves every row and must be cleared each time: padding has to be zero, and 4-bit
  // pixels are OR-ed in, so old bits would mix with new ones. Indices 1, 2, 3 give 12 30 00 00.
  std::vector<uint8_t> row(stride);
  for (size_t r = height; r-- > 0;) {
    std::fill(row.begin(), row.end(), 0);
    const TRGB* src = &bitmap.Pixels[r * width];
    for (size_t c = 0; c < width; ++c) {
      if (bits == 24) {
        row[c * 3] = src[c].b;
        row[c * 3 + 1] = src[c].g;
        row[c * 3 + 2] = src[c].r;
        continue;
      }
      auto found = indexOf.find(PackRGB(src[c]));
      if (found == indexOf.end())
        throw std::invalid_argument("EncodeBmp: pixel (" + std::to_string(c) + ", " +
                                    std::to_string(r) + ") has a colour outside the colour table");
      if (bits == 8)
        row[c] = found->second;
      else
        row[c / 2] |= uint8_t(c % 2 ? found->second : found->second << 4);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}
