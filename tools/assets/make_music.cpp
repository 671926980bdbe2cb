// Writes the ending music, a cheerful General MIDI piece in C major at 138
// beats a minute: intro, A, B, A, bridge, B, A, outro (about 97 seconds).
// Usage: muruka2-make-music OUTPUT.mid
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assets/midi_writer.h"

namespace {

constexpr int Quarter = 480;
constexpr int Eighth = Quarter / 2;
constexpr int BarTicks = Quarter * 4;
constexpr double TempoBpm = 138;

// General MIDI channels (0-based; 9 is the drum channel) and programs.
enum Channel { chMelody = 0, chChords = 1, chBass = 2, chHarmony = 3, chPad = 4, chDrums = 9 };
constexpr int Ocarina = 79, Flute = 73, ElectricPiano = 4, FingerBass = 33, Vibraphone = 11,
              Strings = 48;
enum Drum { drKick = 36, drSnare = 38, drClosedHat = 42, drOpenHat = 46, drCrash = 49,
            drLowTom = 45, drMidTom = 47, drHighTom = 50 };

// "E5" -> 76 (C4 = 60), sharps as "F#4".
int Key(const std::string& name) {
  static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  auto step = steps.find(name.at(0));
  if (step == steps.end()) throw std::invalid_argument("bad note " + name);
  size_t at = 1;
  int key = step->second;
  if (name.at(at) == '#') {
    ++key;
    ++at;
  }
  return key + 12 * (std::stoi(name.substr(at)) + 1);
}

struct TNote {
  int key;  // -1 rest
  int eighths;
};

// One bar of melody: "E5/2 G5/2 r/1 ..." with lengths in eighths (8 a bar).
std::vector<TNote> Bar(const std::string& text) {
  std::vector<TNote> notes;
  std::istringstream in(text);
  std::string token;
  int total = 0;
  while (in >> token) {
    size_t slash = token.find('/');
    std::string name = token.substr(0, slash);
    int eighths = std::stoi(token.substr(slash + 1));
    notes.push_back({name == "r" ? -1 : Key(name), eighths});
    total += eighths;
  }
  if (total != 8) throw std::invalid_argument("bar is not eight eighths: " + text);
  return notes;
}

struct TSection {
  const char* chords[8];
  const char* melody[8];
};

const TSection ThemeA = {
    {"C", "Am", "F", "G", "C", "Am", "G", "C"},
    {"E5/2 G5/2 E5/1 D5/1 C5/2", "A4/2 C5/2 E5/3 r/1", "F5/2 E5/1 D5/1 C5/2 A4/2", "G4/2 B4/2 D5/4",
     "E5/2 G5/2 C6/2 B5/1 A5/1", "A5/2 G5/2 E5/4", "F5/1 G5/1 A5/2 G5/1 F5/1 D5/2", "D5/2 E5/1 D5/1 C5/4"}};
const TSection ThemeB = {
    {"F", "G", "Em", "Am", "F", "G", "C", "G"},
    {"A5/3 G5/1 F5/2 A5/2", "G5/3 F5/1 D5/2 B4/2", "E5/2 G5/2 B5/2 G5/2", "A5/6 r/2",
     "F5/1 F5/1 A5/2 C6/2 A5/2", "B5/2 A5/1 G5/1 D5/4", "E5/2 G5/1 E5/1 C5/2 E5/2", "G5/2 A5/1 G5/1 F5/2 D5/2"}};
const TSection Bridge = {
    {"Dm", "G", "C", "Am", "Dm", "G", "C", "G"},
    {"D5/1 F5/1 A5/2 F5/2 D5/2", "B4/1 D5/1 G5/2 F5/2 D5/2", "E5/1 G5/1 C6/2 G5/2 E5/2", "A5/2 E5/2 C5/4",
     "F5/2 E5/1 F5/1 A5/2 D6/2", "B5/2 A5/1 B5/1 G5/4", "C6/2 B5/1 A5/1 G5/2 E5/2", "D5/2 G5/2 B5/2 D6/2"}};
const TSection Intro = {
    {"C", "Am", "F", "G", nullptr, nullptr, nullptr, nullptr},
    {"r/8", "r/8", "r/4 C5/1 D5/1 E5/1 F5/1", "G5/2 r/2 G5/1 A5/1 B5/2", nullptr, nullptr, nullptr, nullptr}};
const TSection Outro = {
    {"F", "G", "C", "C", nullptr, nullptr, nullptr, nullptr},
    {"A5/2 C6/2 A5/2 F5/2", "G5/2 B5/2 D6/2 B5/2", "C6/8", "r/8", nullptr, nullptr, nullptr, nullptr}};

// Chord tones for the piano (close voicing near middle C) and the bass root.
struct TChord {
  std::vector<int> tones;
  int root;
};
TChord Chord(const std::string& name) {
  static const std::map<std::string, TChord> chords = {
      {"C", {{60, 64, 67}, 36}}, {"Dm", {{57, 62, 65}, 38}}, {"Em", {{55, 59, 64}, 40}},
      {"F", {{57, 60, 65}, 41}}, {"G", {{55, 59, 62}, 43}},  {"Am", {{57, 60, 64}, 45}}};
  return chords.at(name);
}

// The same melody a diatonic third lower, for the harmony voice.
int ThirdBelow(int key) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  int octave = key / 12, pitch = key % 12;
  int degree = 0;
  while (degree < 7 && major[degree] != pitch) ++degree;
  if (degree == 7) return key - 3;
  int lower = degree - 2;
  if (lower < 0) {
    lower += 7;
    --octave;
  }
  return octave * 12 + major[lower];
}

struct TScore {
  TMidiTrack melody, chords, bass, drums;
  uint32_t now = 0;  // the start of the next bar

  void Section(const TSection& section, bool harmony, bool drumsOn, int melodyProgram) {
    melody.Program(now, chMelody, melodyProgram);
    if (drumsOn) drums.Note(now, Eighth * 2, chDrums, drCrash, 100);
    for (int b = 0; b < 8 && section.chords[b]; ++b) {
      bool lastBar = b == 7 || !section.chords[b + 1];
      PlayMelody(Bar(section.melody[b]), harmony);
      PlayChords(Chord(section.chords[b]));
      PlayBass(Chord(section.chords[b]));
      if (drumsOn) PlayDrums(lastBar);
      now += BarTicks;
    }
  }

  void PlayMelody(const std::vector<TNote>& notes, bool harmony) {
    uint32_t t = now;
    for (const TNote& n : notes) {
      uint32_t length = uint32_t(n.eighths * Eighth);
      if (n.key >= 0) {
        melody.Note(t, length - 20, chMelody, n.key, 100);
        if (harmony) melody.Note(t, length - 20, chHarmony, ThirdBelow(n.key), 72);
      }
      t += length;
    }
  }

  // Off-beat piano stabs over a soft string pad.
  void PlayChords(const TChord& chord) {
    for (int tone : chord.tones) {
      chords.Note(now, BarTicks - 10, chPad, tone, 48);
      for (int e = 1; e < 8; e += 2) chords.Note(now + e * Eighth, Eighth - 30, chChords, tone, 70);
    }
  }

  // Root, fifth and octave in a bouncing pattern.
  void PlayBass(const TChord& chord) {
    const int pattern[5][2] = {{0, 2}, {7, 1}, {0, 1}, {12, 2}, {7, 2}};
    uint32_t t = now;
    for (const auto& step : pattern) {
      uint32_t length = uint32_t(step[1] * Eighth);
      bass.Note(t, length - 30, chBass, chord.root + step[0], 96);
      t += length;
    }
  }

  // Kick on 1 and 3, snare on 2 and 4, hats on the eighths; a tom fill
  // closes a section.
  void PlayDrums(bool fill) {
    for (int e = 0; e < 8; ++e) {
      uint32_t t = now + e * Eighth;
      if (fill && e >= 4) {
        const int toms[4] = {drHighTom, drMidTom, drLowTom, drSnare};
        drums.Note(t, Eighth, chDrums, toms[e - 4], 90 + e * 3);
        continue;
      }
      drums.Note(t, Eighth, chDrums, e == 7 ? drOpenHat : drClosedHat, e % 2 ? 60 : 80);
      if (e == 0 || e == 4 || e == 5) drums.Note(t, Eighth, chDrums, drKick, e == 5 ? 80 : 105);
      if (e == 2 || e == 6) drums.Note(t, Eighth, chDrums, drSnare, 95);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.mid\n", argv[0]);
    return 2;
  }
  try {
    TMidiTrack conductor;
    conductor.Name("Muruka 2 ending");
    conductor.Tempo(0, TempoBpm);
    conductor.TimeSignature(0, 4, 2);

    TScore score;
    score.melody.Name("Melody");
    score.chords.Name("Chords");
    score.bass.Name("Bass");
    score.drums.Name("Drums");
    score.chords.Program(0, chChords, ElectricPiano);
    score.chords.Program(0, chPad, Strings);
    score.bass.Program(0, chBass, FingerBass);
    score.melody.Program(0, chHarmony, Vibraphone);
    // Each part as loud, in the small General MIDI font the game plays it
    // with, as it was in the large one the piece was first balanced in.
    const int volumes[][2] = {{chMelody, 107}, {chHarmony, 56}, {chChords, 108}, {chPad, 34},
                              {chBass, 118}, {chDrums, 94}};
    for (const auto& v : volumes) {
      score.melody.Controller(0, v[0], 7, v[1]);
      score.melody.Controller(0, v[0], 91, 50);  // a little reverb
    }
    score.melody.Controller(0, chHarmony, 10, 84);
    score.melody.Controller(0, chChords, 10, 44);

    score.Section(Intro, false, true, Ocarina);
    score.Section(ThemeA, false, true, Ocarina);
    score.Section(ThemeB, false, true, Ocarina);
    score.Section(ThemeA, true, true, Flute);
    score.Section(Bridge, false, true, Ocarina);
    score.Section(ThemeB, true, true, Flute);
    score.Section(ThemeA, true, true, Ocarina);
    score.Section(Outro, true, true, Ocarina);
    // The last chord rings on over a closing crash.
    score.drums.Note(score.now - BarTicks, BarTicks, chDrums, drCrash, 110);

    std::vector<uint8_t> file = WriteMidiFile({conductor, score.melody, score.chords, score.bass, score.drums},
                                              Quarter);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    std::printf("%s: %u bars, %.1f s\n", argv[1], score.now / BarTicks, score.now / double(Quarter) * 60 / TempoBpm);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_music: %s\n", e.what());
    return 1;
  }
  return 0;
}
