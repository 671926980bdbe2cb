// A tiny Standard MIDI File writer (format 1): events are collected per
// track at absolute ticks and written with delta times.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TMidiTrack {
 public:
  // Adds a raw channel or meta event at an absolute tick.
  void Event(uint32_t tick, std::vector<uint8_t> bytes);
  void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
  void Program(uint32_t tick, int channel, int program);
  void Controller(uint32_t tick, int channel, int controller, int value);
  void Tempo(uint32_t tick, double beatsPerMinute);
  void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
  void Name(const std::string& name);
  // The track chunk: events in tick order (note-offs first at equal ticks),
  // closed by an end-of-track meta event at the last tick.
  std::vector<uint8_t> Chunk() const;

 private:
  struct TEvent {
    uint32_t tick;
    int order;  // note-offs sort before other events at the same tick
    size_t sequence;
    std::vector<uint8_t> bytes;
  };
  std::vector<TEvent> events_;
};

// The whole file: header chunk (format 1, the tracks, ticks per quarter).
std::vector<uint8_t> WriteMidiFile(const std::vector<TMidiTrack>& tracks, int ticksPerQuarter);
