// The page's reading of RIFF WAVE files into Web Audio's float samples: the
// game's nine sounds whole, both sample sizes at their extremes, channels
// apart, odd chunks skipped, a cut file kept, anything else refused.
#include "platform/web/wave_pcm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"

namespace {

// WAVE numbers are little-endian, so the low byte goes first: 0x1234 is stored as 0x34, 0x12.
// Put32 keeps the same order by writing its low half first.
void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v)), Put16(s, uint16_t(v >> 16)); }

// A RIFF WAVE with the given format chunk fields, extra chunks before the
// data, and the data chunk's declared size (its bytes as given).
std::string Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples,
                 const std::string& before = "", uint32_t declared = UINT32_MAX) {
  std::string fmt;
  Put16(fmt, format), Put16(fmt, channels), Put32(fmt, rate);
  // These are the bytes per second and the bytes per frame. Stereo at 16 bits and 44100 frames a
  // second gives 176400 and 4.
  Put32(fmt, rate * channels * bits / 8), Put16(fmt, uint16_t(channels * bits / 8)), Put16(fmt, bits);
  // The form type and the first chunk's id are written together; the chunk's size, 16 for the
  // fields above, must follow directly.
  std::string body = "WAVEfmt ";
  Put32(body, uint32_t(fmt.size()));
  body += fmt + before + "data";
  // UINT32_MAX stands for the true size. Another value is written as given, so a header can
  // promise more than the file holds, such as 400 bytes for 6.
  Put32(body, declared == UINT32_MAX ? uint32_t(samples.size()) : declared);
  body += samples;
  std::string file = "RIFF";
  // The RIFF size counts from "WAVE" onwards and leaves out the eight bytes of "RIFF" and the size
  // itself.
  Put32(file, uint32_t(body.size()));
  return file + body;
}

TWavePcm Decode(const std::string& bytes) {
  return DecodeWavePcm(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An 8-bit sample becomes (b - 128) / 128 and a 16-bit one s / 32768, so 0x4000 gives 0.5 and
// 0xC000 gives -0.5. Sample strings carry explicit lengths because they contain zero bytes, which
// would end a plain literal early. In the cut file, 6 bytes at 4 per frame leave one whole frame,
// and the last 2 bytes are dropped.
TEST(WavePcmTest, SamplesComeOutScaledAndChannelByChannel) {
  const struct {
    const char* What;
    std::string File;
    int Channels, Rate;
    std::vector<float> Samples;
  } cases[] = {
      {"8-bit: unsigned around 128", Wave(1, 1, 11025, 8, std::string("\x00\x80\xff", 3)), 1, 11025,
       {-1.0f, 0.0f, 127 / 128.0f}},
      {"16-bit: signed, little-endian", Wave(1, 1, 22050, 16, std::string("\x00\x80\x00\x00\xff\x7f\xff\xff", 8)), 1,
       22050, {-1.0f, 0.0f, 32767 / 32768.0f, -1 / 32768.0f}},
      {"stereo: left samples first, then right", Wave(1, 2, 44100, 16, std::string("\x00\x40\x00\xc0\x00\x20\x00\xe0", 8)),
       2, 44100, {0.5f, 0.25f, -0.5f, -0.25f}},
      {"an odd chunk before the data is skipped with its pad byte",
       Wave(1, 1, 8000, 8, std::string("\x80\xc0", 2), std::string("LIST\x03\x00\x00\x00" "abc" "\x00", 12)), 1, 8000,
       {0.0f, 0.5f}},
      {"a data chunk cut short keeps its whole frames",
       Wave(1, 2, 8000, 16, std::string("\x00\x40\x00\xc0\x00\x20", 6), "", 400), 2, 8000, {0.5f, -0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TWavePcm pcm = Decode(c.File);
    EXPECT_EQ(pcm.Channels, c.Channels);
    EXPECT_EQ(pcm.Rate, c.Rate);
    // A frame is one sample for each channel, so the stereo case's four floats make two frames.
    EXPECT_EQ(pcm.Frames, int(c.Samples.size()) / c.Channels);
    // Exact comparison of floats works here because the divisors are powers of two and each result
    // fits a float without rounding.
    EXPECT_EQ(pcm.Samples, c.Samples);
  }
}

TEST(WavePcmTest, AnythingButPcmOfEightOrSixteenBitsIsRefused) {
  const struct {
    const char* What;
    std::string File;
    const char* Says;
  } cases[] = {
      {"empty", "", "not a RIFF WAVE"},
      {"another RIFF kind", "RIFF\x04\x00\x00\x00" "AVI ", "not a RIFF WAVE"},
      {"floating point", Wave(3, 1, 8000, 32, std::string(8, '\0')), "not PCM"},
      {"24-bit", Wave(1, 1, 8000, 24, std::string(6, '\0')), "not 8- or 16-bit"},
      {"no channels", Wave(1, 0, 8000, 16, std::string(4, '\0')), "unusual format"},
      {"a rate no player takes", Wave(1, 1, 100, 16, std::string(4, '\0')), "unusual format"},
      {"no samples", Wave(1, 1, 8000, 16, ""), "no samples"},
      {"a chunk past the end before any data", std::string("RIFF\x20\x00\x00\x00WAVEjunk\xf8\xff\xff\xff", 20),
       "unusual format"},
  };
  // The last case declares a chunk of 0xFFFFFFF8 bytes. Adding its 8-byte header in 32-bit
  // arithmetic wraps to 0, so a reader that advanced that way would stay on the same chunk for
  // ever.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      Decode(c.File);
      // Reached only when Decode returns normally. An exception of a type not derived from
      // std::runtime_error passes the handler, and gtest reports it as a failure.
      ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("sound cannot be loaded: ") + c.Says);
    }
  }
}

TEST(WavePcmTest, TheGamesSoundsDecodeWhole) {
  for (const char* name : {"SndStageStart", "SndHover", "SndJingle", "SndClear", "SndPop", "SndHit", "SndFail",
                           "SndClick", "SndTitle"}) {
    SCOPED_TRACE(name);
    const std::string file = ReadAll(std::string(MURUKA_SOURCE_DIR) + "/assets/sounds/" + name + ".wav");
    const TWavePcm pcm = Decode(file);
    // Mono at the rates they were made at; every byte after the header is
    // a sample.
    EXPECT_EQ(pcm.Channels, 1);
    EXPECT_TRUE(pcm.Rate == 11025 || pcm.Rate == 22050) << pcm.Rate;
    // 44 is the shortest header: 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk
    // header. The division rounds down, so the product below is compared with the data size to
    // catch a remainder: 1001 bytes in 500 frames would give 2, but only 1000 bytes back.
    const size_t bytesPerSample = (file.size() - 44) / size_t(pcm.Frames);
    EXPECT_TRUE(bytesPerSample == 1 || bytesPerSample == 2);
    EXPECT_EQ(size_t(pcm.Frames) * bytesPerSample, file.size() - 44);
    EXPECT_EQ(pcm.Samples.size(), size_t(pcm.Frames));
  }
}

}  // namespace
