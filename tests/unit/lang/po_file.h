// A catalogue's entries as the tests read them: msgctxt, msgid, msgstr,
// flags and the first source file that shows it.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "platform/translation.h"

struct TPoEntry {
  std::string Context, Id, Text, File;
  bool Fuzzy = false;
};

// A quoted PO string's contents, escapes undone.
inline std::string PoString(const std::string& line) {
  std::string out;
  const size_t open = line.find('"'), close = line.rfind('"');
  for (size_t i = open + 1; i < close; ++i) {
    if (line[i] == '\\' && i + 1 < close) {
      const char c = line[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += line[i];
    }
  }
  return out;
}

// The entries of a .po or .pot file, the header left out.
inline std::vector<TPoEntry> ReadPoFile(const std::string& path) {
  std::ifstream in(path);
  std::vector<TPoEntry> entries;
  TPoEntry entry;
  std::string* field = nullptr;
  auto finish = [&] {
    if (!entry.Id.empty()) entries.push_back(entry);
    entry = {};
    field = nullptr;
  };
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) finish();
    else if (line.starts_with("#:") && entry.File.empty()) entry.File = line.substr(3, line.find(':', 3) - 3);
    else if (line.starts_with("#,")) entry.Fuzzy = entry.Fuzzy || line.find("fuzzy") != std::string::npos;
    else if (line.starts_with("msgctxt ")) (field = &entry.Context)->assign(PoString(line));
    else if (line.starts_with("msgid ")) (field = &entry.Id)->assign(PoString(line));
    else if (line.starts_with("msgstr ")) (field = &entry.Text)->assign(PoString(line));
    else if (line.starts_with("\"") && field) *field += PoString(line);
  }
  finish();
  return entries;
}

// The entry's key in a compiled catalogue: "context\4msgid" for one with a
// context.
inline std::string PoKey(const TPoEntry& entry) {
  return entry.Context.empty() ? entry.Id : entry.Context + '\4' + entry.Id;
}

// What the game shows for the entry in the chosen language.
inline std::string PoShown(const TPoEntry& entry) {
  return entry.Context.empty() ? TranslateText(entry.Id)
                               : std::string(TranslateTextIn(entry.Context.c_str(), entry.Id.c_str()));
}
