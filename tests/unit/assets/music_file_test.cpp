// The ending music: a General MIDI file of one to two minutes, found beside
// the programs under the bare name the player opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/catalogue.h"

namespace {

// Throws on a file that cannot be opened, since two missing files would otherwise compare as equal
// empty vectors.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TMusic {
  int format = 0, tracks = 0, division = 0;
  // Shared by all tracks and sorted by tick, which Seconds relies on. A later change at the same
  // tick replaces the earlier one.
  std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds per quarter
  // Moved on by channel messages alone, so a late end-of-track or other meta event does not
  // lengthen the piece.
  uint32_t lastTick = 0;
  // Channels count from 0 here, so the drums of channel 10 are under key 9.
  std::map<int, int> notesOn;          // channel -> note-on count
  int unmatchedOffs = 0, hangingNotes = 0;
};

// A cursor over one track's bytes that throws before it would pass the track's end. It keeps a
// reference, so the vector must outlive it, and it trusts the caller to pass an end that lies
// within the vector.
class TReader {
 public:
  TReader(const std::vector<uint8_t>& bytes, size_t at, size_t end) : b_(bytes), at_(at), end_(end) {}
  bool Done() const { return at_ >= end_; }
  uint8_t Byte() {
    if (at_ >= end_) throw std::runtime_error("track ends inside an event");
    return b_[at_++];
  }
  // Seven bits a byte, highest first, with the top bit set while more follow: 0x83 0x60 gives 3 *
  // 128 + 96 = 480. A fourth byte that still asks for more is an error.
  uint32_t Variable() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t c = Byte();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw std::runtime_error("variable-length number too long");
  }
  void Skip(uint32_t n) {
    if (at_ + n > end_) throw std::runtime_error("event runs past its track");
    at_ += n;
  }
  size_t At() const { return at_; }

 private:
  const std::vector<uint8_t>& b_;
  size_t at_, end_;
};

// Reads a big-endian number of up to four bytes: 0x01 0xE0 gives 480. The range is checked before
// the first byte is touched.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int bytes) {
  if (at + bytes > b.size()) throw std::runtime_error("file ends inside a chunk header");
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
  return v;
}

// Reads a Standard MIDI File with running status; throws when malformed.
TMusic ParseMidi(const std::vector<uint8_t>& b) {
  // The length test comes first, as the string built from the first four bytes needs them to
  // exist.
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || Big(b, 4, 4) != 6)
    throw std::runtime_error("no MThd header");
  TMusic m;
  m.format = int(Big(b, 8, 2));
  m.tracks = int(Big(b, 10, 2));
  m.division = int(Big(b, 12, 2));
  if (m.division & 0x8000) throw std::runtime_error("SMPTE division not expected");
  size_t at = 14;
  for (int t = 0; t < m.tracks; ++t) {
    // Both ends are clamped to the file, so a missing or cut-off track header gives a shorter
    // string that fails the comparison instead of an iterator past the end.
    if (std::string(b.begin() + long(std::min(at, b.size())), b.begin() + long(std::min(at + 4, b.size()))) != "MTrk")
      throw std::runtime_error("missing MTrk chunk");
    uint32_t length = Big(b, at + 4, 4);
    if (at + 8 + length > b.size()) throw std::runtime_error("track runs past the file");
    TReader r(b, at + 8, at + 8 + length);
    uint32_t tick = 0;
    uint8_t status = 0;
    bool ended = false;
    // Starts empty for each track, so a note must be ended in the track that began it, or it
    // counts as hanging there and as an unmatched off elsewhere.
    std::map<int, int> open;  // channel * 128 + key -> sounding count
    while (!r.Done()) {
      if (ended) throw std::runtime_error("events after end of track");
      tick += r.Variable();
      uint8_t first = r.Byte();
      uint8_t data1;
      // A set top bit marks a new status byte. Otherwise the byte is already the first data byte
      // and the previous status applies again.
      if (first & 0x80) {
        status = first;
        if (status == 0xFF) {
          uint8_t type = r.Byte();
          uint32_t len = r.Variable();
          size_t body = r.At();
          // Skipping comes before the tempo is read, so the three bytes at body are known to lie
          // inside the track.
          r.Skip(len);
          if (type == 0x51 && len == 3) m.tempo[tick] = Big(b, body, 3);
          if (type == 0x2F) ended = true;
          continue;
        }
        if (status == 0xF0 || status == 0xF7) {
          r.Skip(r.Variable());
          continue;
        }
        data1 = r.Byte();
      } else {
        if (!status) throw std::runtime_error("running status without a status");
        data1 = first;
      }
      int kind = status & 0xF0, channel = status & 0x0F;
      // Program change and channel pressure carry one data byte; reading a second would swallow
      // the next event's delta time.
      uint8_t data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.Byte();
      m.lastTick = std::max(m.lastTick, tick);
      int key = channel * 128 + data1;
      if (kind == 0x90 && data2 > 0) {
        ++m.notesOn[channel];
        ++open[key];
      } else if (kind == 0x80 || (kind == 0x90 && data2 == 0)) {
        if (open[key] > 0) --open[key];
        else ++m.unmatchedOffs;
      }
    }
    if (!ended) throw std::runtime_error("track without end-of-track");
    // Whatever still sounds at the end of the track was never released.
    for (auto& [key, count] : open) m.hangingNotes += count;
    at += 8 + length;
  }
  return m;
}

// Playing time: ticks converted through the tempo map (120 BPM until set).
double Seconds(const TMusic& m) {
  double seconds = 0;
  uint32_t tick = 0, micros = 500000;
  // Each stretch is charged at the tempo in force before the change, and the new tempo is taken up
  // afterwards. Changes behind the last channel message are left out, which also keeps the final
  // unsigned subtraction from wrapping.
  for (auto [at, value] : m.tempo) {
    if (at > m.lastTick) break;
    seconds += double(at - tick) * micros / m.division / 1e6;
    tick = at;
    micros = value;
  }
  return seconds + double(m.lastTick - tick) * micros / m.division / 1e6;
}

const std::string SourceMusic = std::string(MURUKA_SOURCE_DIR) + "/assets/" + MusicFileName;

TEST(MusicFile, IsAFormatOneGeneralMidiPieceOfOneToTwoMinutes) {
  TMusic m = ParseMidi(ReadFile(SourceMusic));
  EXPECT_EQ(m.format, 1);
  EXPECT_GE(m.tracks, 2);
  EXPECT_GT(m.division, 0);
  double seconds = Seconds(m);
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  // Drums on channel 10 and at least melody, chords and bass besides.
  EXPECT_GT(m.notesOn[9], 100);
  int pitched = 0;
  for (auto [channel, count] : m.notesOn) pitched += channel != 9 && count > 0;
  EXPECT_GE(pitched, 3);
  EXPECT_EQ(m.unmatchedOffs, 0);
  EXPECT_EQ(m.hangingNotes, 0);
}

TEST(MusicFile, LengthFollowsTheTempoMap) {
  // A hand-made file: 480 ticks a quarter, one quarter at 120 BPM, then
  // 960 ticks at 60 BPM: 0.5 s + 2 s.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0,
                               'M', 'T', 'r', 'k', 0, 0, 0, 21,
                               0x00, 0x90, 60, 100,                       // note on
                               0x83, 0x60, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40,  // +480: 60 BPM
                               0x87, 0x40, 0x80, 60, 0,                   // +960: note off
                               0x00, 0xFF, 0x2F, 0x00};
  TMusic m = ParseMidi(file);
  EXPECT_DOUBLE_EQ(Seconds(m), 2.5);
  EXPECT_EQ(m.notesOn[0], 1);
  EXPECT_EQ(m.hangingNotes, 0);
  // The event stays well formed with length 0, so the parser reaches the end of the track and
  // throws because no end-of-track was seen.
  file[file.size() - 2] = 0x01;  // the end-of-track turned into an empty text
  EXPECT_THROW(ParseMidi(file), std::runtime_error);
  // The header still promises 21 bytes and 20 remain, so the length check throws before any event
  // is read.
  file.pop_back();  // a track shorter than its header says
  EXPECT_THROW(ParseMidi(file), std::runtime_error);
}

TEST(MusicFile, LiesBesideTheProgramsUnderItsBareName) {
  std::vector<uint8_t> copy = ReadFile(std::string(MURUKA_BINARY_DIR) + "/bin/" + MusicFileName);
  EXPECT_EQ(copy, ReadFile(SourceMusic));
}

}  // namespace
