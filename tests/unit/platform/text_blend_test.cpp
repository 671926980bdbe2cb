// Text coverage blended over the picture without a division.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/text_mask.h"

namespace {

// The blend as written out per pixel: each channel rounded by division.
uint32_t PlainBlend(uint32_t pixel, uint32_t a, uint32_t rgb) {
  if (a == 0) return pixel;
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t c = (rgb >> shift) & 255, d = (pixel >> shift) & 255;
    out |= ((c * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

template <typename Lane>
class BlendTextRowInLanes : public testing::Test {};
using Lanes = testing::Types<uint16_t, uint32_t>;
TYPED_TEST_SUITE(BlendTextRowInLanes, Lanes);

TYPED_TEST(BlendTextRowInLanes, EveryCoverageColourAndPixelValueGivesTheDividedBlend) {
  // Each channel meets every colour value and every pixel value at every
  // coverage; the pixels' top byte is set, which a coverage of 0 keeps.
  std::vector<uint8_t> alpha(256);
  for (int a = 0; a < 256; ++a) alpha[size_t(a)] = uint8_t(a);
  std::vector<uint32_t> row(256);
  int differing = 0;
  for (uint32_t c = 0; c < 256; ++c) {
    const uint32_t rgb = (c << 16) | ((255 - c) << 8) | (c ^ 0xA5);
    for (uint32_t d = 0; d < 256; ++d) {
      const uint32_t pixel = 0x7F000000 | (d << 16) | (((d * 7) & 255) << 8) | (255 - d);
      row.assign(256, pixel);
      BlendTextRowIn<TypeParam>(row.data(), alpha.data(), 256, rgb);
      for (uint32_t a = 0; a < 256; ++a)
        if (row[a] != PlainBlend(pixel, a, rgb) && differing++ < 5)
          ADD_FAILURE() << "colour " << c << " pixel " << d << " coverage " << a;
    }
  }
  EXPECT_EQ(differing, 0);
}

TYPED_TEST(BlendTextRowInLanes, BareStretchesAmongCoveredOnesKeepTheirPixels) {
  // Runs of no coverage of every length up to 40 between covered pixels,
  // at every offset along a row.
  std::vector<uint8_t> alpha;
  for (int run = 1; run <= 40; ++run) {
    alpha.insert(alpha.end(), size_t(run), 0);
    alpha.push_back(uint8_t(run * 37));
  }
  std::vector<uint32_t> row(alpha.size());
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint32_t(i * 2654435761u);
  const std::vector<uint32_t> under = row;
  BlendTextRowIn<TypeParam>(row.data(), alpha.data(), int(row.size()), 0x3366CC);
  for (size_t i = 0; i < row.size(); ++i) ASSERT_EQ(row[i], PlainBlend(under[i], alpha[i], 0x3366CC)) << i;
}

TEST(BlendTextRow, OnlyTheCountedPixelsAreTouched) {
  const std::vector<uint8_t> alpha(8, 200);
  std::vector<uint32_t> row(8, 0x123456);
  BlendTextRow(row.data() + 2, alpha.data(), 3, 0xFFFFFF);
  for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i] != 0x123456, i >= 2 && i < 5) << i;
}

}  // namespace
