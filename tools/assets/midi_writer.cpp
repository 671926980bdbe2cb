/*
 * Builds the bytes of a Standard MIDI File from events that callers may add in any tick order. The
 * typed calls pack their arguments into message bytes and hand them to Event, which stores them
 * with a sorting rank and a running number. Chunk sorts a copy of that list and turns absolute
 * ticks into deltas, and WriteMidiFile puts the header in front of the chunks.
 */
#include "tools/assets/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Seven bits go in each byte, high group first, with the top bit set on all but the last. Groups
// are collected from the low end, hence the reversed output: 200 is collected as 0x48, 0x81 and
// written as 0x81 0x48.
void PutVariable(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = value & 0x7F;
  while (value >>= 7) bytes[n++] = uint8_t(0x80 | (value & 0x7F));
  while (n) out.push_back(bytes[--n]);
}

void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

void CheckData(int value) {
  if (value < 0 || value > 127) throw std::out_of_range("MIDI data byte out of range");
}

}  // namespace

void TMidiTrack::Event(uint32_t tick, std::vector<uint8_t> bytes) {
  // Reads the status byte, so bytes must not be empty; the mask drops the channel.
  bool noteOff = (bytes[0] & 0xF0) == 0x80;
  events_.push_back({tick, noteOff ? 0 : 1, events_.size(), std::move(bytes)});
}

void TMidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
  CheckData(key);
  CheckData(velocity);
  Event(tick, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
  Event(tick + length, {uint8_t(0x80 | channel), uint8_t(key), 64});
}

void TMidiTrack::Program(uint32_t tick, int channel, int program) {
  CheckData(program);
  Event(tick, {uint8_t(0xC0 | channel), uint8_t(program)});
}

void TMidiTrack::Controller(uint32_t tick, int channel, int controller, int value) {
  CheckData(controller);
  CheckData(value);
  Event(tick, {uint8_t(0xB0 | channel), uint8_t(controller), uint8_t(value)});
}

void TMidiTrack::Tempo(uint32_t tick, double beatsPerMinute) {
  // Microseconds per quarter note, which must fit in 24 bits: 120 beats give 500000, stored as 07
  // A1 20.
  uint32_t micros = uint32_t(std::lround(60000000.0 / beatsPerMinute));
  Event(tick, {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
}

void TMidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
  // The denominator is a power of two, so 6/8 is passed as 6 and 3.
  Event(tick, {0xFF, 0x58, 0x04, uint8_t(numerator), uint8_t(denominatorPower), 24, 8});
}

void TMidiTrack::Name(const std::string& name) {
  std::vector<uint8_t> bytes = {0xFF, 0x03};
  PutVariable(bytes, uint32_t(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  Event(0, std::move(bytes));
}

std::vector<uint8_t> TMidiTrack::Chunk() const {
  std::vector<TEvent> sorted = events_;
  std::sort(sorted.begin(), sorted.end(), [](const TEvent& a, const TEvent& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    // std::sort is not stable; the running number keeps call order among equals.
    return a.sequence < b.sequence;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const TEvent& e : sorted) {
    PutVariable(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  // The closing event needs a delta too, and must be in the body before its size is written.
  PutVariable(body, 0);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  PutBig(chunk, uint32_t(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<uint8_t> WriteMidiFile(const std::vector<TMidiTrack>& tracks, int ticksPerQuarter) {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBig(file, 6, 4);
  PutBig(file, 1, 2);
  PutBig(file, uint32_t(tracks.size()), 2);
  // Must stay below 0x8000, since a set top bit would mean SMPTE time.
  PutBig(file, uint32_t(ticksPerQuarter), 2);
  for (const TMidiTrack& track : tracks) {
    std::vector<uint8_t> chunk = track.Chunk();
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}
