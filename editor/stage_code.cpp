/*
 * Turns a stage of 216 digits into a short text code and back, and words the refusals. A code is
 * the prefix, a payload of runs packed six bits to a character, and a check over both.
 * EncodeStageCode writes the runs through TBitWriter; ReadStageCode tests the characters, the
 * length and the check before DecodePayload reads the runs through TBitReader. ReadStageText also
 * takes a plain line of digits, and ReadStageArgument a file as well. A failed read carries a
 * TStageCodeError, which StageCodeErrorText puts into words.
 */
#include "editor/stage_code.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "editor/stage_file.h"
#include "platform/translation.h"

namespace {

// A character's place here is its six-bit value, in the order of base64url. AlphabetValue is the
// inverse and must change together with it.
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view CodeStart = StageCodePrefix.substr(0, 2);  // "M2"
constexpr char FormatLetter = StageCodePrefix[2];
// The length of an empty stage's code, which has no runs and so no payload.
constexpr int MinCodeLength = int(StageCodePrefix.size()) + StageCodeCheckLength;
// Four bits can also hold 10 to 15, so DecodePayload has to refuse those digits.
constexpr int DigitBits = 4;
constexpr int CharBits = 6;

int AlphabetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// CRC-16 with the polynomial 0x1021, the start value 0xFFFF and the highest bit first. The bytes
// "123456789" give 0x29B1.
uint16_t Crc16(std::string_view bytes) {
  uint16_t crc = 0xFFFF;
  for (char c : bytes) {
    crc ^= uint16_t(uint8_t(c) << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

// Packs bits into characters, the highest bit of each first. Between calls bits_ holds fewer than
// six bits, and count_ says how many.
class TBitWriter {
 public:
  // Writes the low `count` bits of the value, so 5 in four bits goes out as 0101.
  void Put(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      bits_ = (bits_ << 1) | ((value >> i) & 1);
      if (++count_ == CharBits) Flush();
    }
  }
  // Elias gamma: as many zeros as n has bits after its first, then n itself, so 1 is "1" and 5 is
  // "00101". n must be at least 1, because a 0 would leave a lone zero bit that reads as the start
  // of a longer number.
  void Gamma(uint32_t n) {
    int digits = 0;
    while ((n >> digits) > 1) ++digits;
    Put(0, digits);
    Put(n, digits + 1);
  }
  // The characters, the last one filled up with 0 bits.
  std::string Finish() {
    if (count_ > 0) {
      bits_ <<= CharBits - count_;
      Flush();
    }
    return text_;
  }

 private:
  void Flush() {
    text_ += Alphabet[bits_];
    bits_ = 0;
    count_ = 0;
  }
  std::string text_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// Reads back what TBitWriter packed. It only views the payload, which must outlive it, and each
// character must already be known to be in the alphabet, since Bit does not test for the -1 of
// AlphabetValue.
class TBitReader {
 public:
  explicit TBitReader(std::string_view payload) : payload_(payload) {}
  size_t Left() const { return payload_.size() * CharBits - position_; }
  bool LeftAreZero() const {
    for (size_t at = position_; at < payload_.size() * CharBits; ++at)
      if (Bit(at)) return false;
    return true;
  }
  // False when the bits run out.
  bool Get(int count, uint32_t& value) {
    // Tested before any bit is taken, so a failed Get moves nothing and leaves the value alone.
    if (Left() < size_t(count)) return false;
    value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bit(position_++);
    return true;
  }
  // A Gamma number; 0 when the bits run out, MaxGamma + 1 past MaxGamma.
  static constexpr uint32_t MaxGamma = 511;
  // Counts the zeros, then reads one bit more than that: "00101" has two zeros, and the three bits
  // 101 are 5. A number read in full starts with a 1 bit, so 0 is free to mean that the bits ran
  // out.
  uint32_t Gamma() {
    int zeros = 0;
    while (Left() > 0 && !Bit(position_)) {
      ++position_;
      // Eight zeros lead a nine-bit number, at most 511. A ninth zero means 512 or more, and the
      // position is then left inside the number, so the caller has to stop reading.
      if (++zeros > 8) return MaxGamma + 1;
    }
    uint32_t value = 0;
    return Get(zeros + 1, value) ? value : 0;
  }

 private:
  // Bit 0 is the highest bit of the first character. Bit 7 is in character 1, shifted down by 4.
  uint32_t Bit(size_t at) const {
    return (uint32_t(AlphabetValue(payload_[at / CharBits])) >> (CharBits - 1 - at % CharBits)) & 1;
  }
  std::string_view payload_;
  size_t position_ = 0;
};

// A failed read with an empty stage. Positions count from 1, and 0 stands for no position.
TStageRead Refuse(TStageCodeFault fault, int position = 0, int value = 0, std::string text = {}) {
  return {{}, TStageCodeError{fault, position, value, std::move(text)}};
}

// The runs of the payload, checked to be exactly as EncodeStageCode writes.
TStageRead DecodePayload(std::string_view payload) {
  // Starts as all empty cells, so the gaps between runs need no writing.
  std::string stage(size_t(StageLength), '0');
  TBitReader bits(payload);
  int cell = 0;  // cells written so far
  uint32_t lastDigit = 0;
  // The shortest run takes six bits: one for the gap, four for the digit, one for the length.
  // Fewer than six zero bits at the end are therefore the writer's fill, while a whole spare
  // character of zeros enters the loop and is refused.
  while (!(bits.Left() < size_t(CharBits) && bits.LeftAreZero())) {
    // The gap is stored plus one because a gamma number cannot be 0; a run that touches the last
    // one has 1 here.
    const uint32_t gapPlusOne = bits.Gamma();
    uint32_t digit = 0;
    // Nothing more is read once the gap has failed. The length then stays 0, and the tests below
    // tell a number past 511 from bits that ran out.
    const bool gotDigit = gapPlusOne != 0 && gapPlusOne <= TBitReader::MaxGamma && bits.Get(DigitBits, digit);
    const uint32_t length = gotDigit ? bits.Gamma() : 0;
    if (gapPlusOne > TBitReader::MaxGamma || length > TBitReader::MaxGamma)
      return Refuse(TStageCodeFault::TooManyCells);
    if (length == 0) return Refuse(TStageCodeFault::Damaged);
    // With 10 cells behind it and a stored 3, the run starts at cell 12, after two empty cells.
    const int start = cell + int(gapPlusOne) - 1;
    if (start >= StageLength) return Refuse(TStageCodeFault::TooManyCells);
    if (digit > 9) return Refuse(TStageCodeFault::DigitOutOfRange, start + 1, int(digit));
    // A run of "0", or a run that goes on from the last: not what is written.
    if (digit == 0 || (start == cell && digit == lastDigit)) return Refuse(TStageCodeFault::Damaged);
    // Must hold before the replace, which would otherwise make the string longer than a stage.
    if (start + int(length) > StageLength) return Refuse(TStageCodeFault::TooManyCells);
    stage.replace(size_t(start), length, length, char('0' + digit));
    cell = start + int(length);
    lastDigit = digit;
  }
  return {stage, std::nullopt};
}

bool IsSpace(uint32_t codePoint) {
  switch (codePoint) {
    case ' ': case '\t': case '\n': case '\r': case '\v': case '\f':
    case 0xA0: case 0x3000: case 0x200B: case 0xFEFF:
      return true;
  }
  return false;
}

// Text without the white space around it, the ideographic space and a
// byte-order mark from a clipboard included.
std::string_view TrimSpaces(std::string_view text) {
  // Stops at bytes that are not UTF-8 as well, so they stay in the text and ReadStageCode can
  // report them.
  while (!text.empty()) {
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceLength(text, codePoint);
    if (length == 0 || !IsSpace(codePoint)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // The last character starts at the last byte that is no continuation byte.
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (uint8_t(text[start]) & 0xC0) == 0x80) --start;
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceLength(text.substr(start), codePoint);
    // The sequence has to reach exactly to the end of the text; a broken tail is kept rather than
    // cut.
    if (length != text.size() - start || !IsSpace(codePoint)) break;
    text.remove_suffix(length);
  }
  return text;
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
  return text;
}

// The refused character as the sentence shows it: itself, or what it is
// when it would not show.
std::string ShownCharacter(const TStageCodeError& error, bool japanese) {
  const uint32_t c = uint32_t(error.Value);
  const std::string code = "U+" + Hex(error.Value, 4);
  // An empty Text marks a byte that is not UTF-8, and Value is then that byte, not a code point.
  // Tested first, since a byte such as 0x85 would otherwise be named as a control character.
  if (error.Text.empty())
    return japanese ? FillText(_("（UTF-8 でないバイト 0x%s）"), {Hex(error.Value, 2)})
                    : ", the byte 0x" + Hex(error.Value, 2) + " (not UTF-8),";
  // Comes before the control characters because a tab or line break is both, and is told as a
  // space. The two zero-width ones that IsSpace also accepts are left for the invisible case.
  if (IsSpace(c) && c != 0x200B && c != 0xFEFF) return japanese ? std::string(_("（空白）")) : ", a space,";
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
    return japanese ? FillText(_("（制御文字 %s）"), {code}) : ", the control character " + code + ",";
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF)
    return japanese ? FillText(_("（見えない文字 %s）"), {code}) : ", the invisible character " + code + ",";
  return japanese ? FillText(_("「%s」"), {error.Text}) : ", \"" + error.Text + "\",";
}

std::string Characters(int count) { return std::to_string(count) + (count == 1 ? " character" : " characters"); }

}  // namespace

// Gives the CRC six bits to a character, the highest first. The body is the prefix and the
// payload, so a changed prefix alters the check too.
std::string StageCodeCheck(std::string_view body) {
  const uint32_t crc = Crc16(body);
  std::string text;
  for (int i = StageCodeCheckLength - 1; i >= 0; --i) text += Alphabet[(crc >> (i * CharBits)) & 63];
  return text;
}

// Writes each run of equal non-zero digits as gap plus one, digit and length; empty cells after
// the last run are not written. A stage of "00333" and then only zeros gives 011 0011 011, which
// with two fill bits is the payload "Zs". Throws std::invalid_argument when the line is not a
// valid stage.
std::string EncodeStageCode(std::string_view stage) {
  if (!IsValidStageLine(stage)) throw std::invalid_argument("a stage is 216 digits 0 to 9");
  TBitWriter bits;
  int cell = 0;
  for (int start = 0; start < StageLength;) {
    if (stage[size_t(start)] == '0') {
      ++start;
      continue;
    }
    int end = start + 1;
    while (end < StageLength && stage[size_t(end)] == stage[size_t(start)]) ++end;
    bits.Gamma(uint32_t(start - cell + 1));
    bits.Put(uint32_t(stage[size_t(start)] - '0'), DigitBits);
    bits.Gamma(uint32_t(end - start));
    cell = start = end;
  }
  std::string code = std::string(StageCodePrefix) + bits.Finish();
  return code + StageCodeCheck(code);
}

TStageRead ReadStageCode(std::string_view text) {
  std::string_view code = TrimSpaces(text);
  // The last marker counts, and everything up to its end is dropped. A link with nothing after the
  // marker is then reported as Empty.
  const size_t link = code.rfind(StageLinkMarker);
  if (link != std::string_view::npos) code = code.substr(link + StageLinkMarker.size());
  const int length = int(code.size());
  if (code.empty()) return Refuse(TStageCodeFault::Empty);
  // A lone "M" could still become a code, so it is too short; other text is not a code at all.
  if (!code.starts_with(CodeStart))
    return CodeStart.starts_with(code) ? Refuse(TStageCodeFault::TooShort, 0, length)
                                       : Refuse(TStageCodeFault::NotACode);
  // A later format may use characters of its own: its letter is told first.
  const size_t format = CodeStart.size();
  if (code.size() > format && AlphabetValue(code[format]) >= 0 && code[format] != FormatLetter)
    return Refuse(TStageCodeFault::UnknownFormat, int(format) + 1, 0, std::string(1, code[format]));
  // After this loop each character from the format letter on has a six-bit value, which TBitReader
  // relies on. The byte index also serves as the character's position, since all characters before
  // the refused one are single bytes.
  for (size_t i = format; i < code.size(); ++i) {
    if (AlphabetValue(code[i]) >= 0) continue;
    uint32_t codePoint = 0;
    const size_t sequence = Utf8SequenceLength(code.substr(i), codePoint);
    if (sequence == 0) return Refuse(TStageCodeFault::BadCharacter, int(i) + 1, uint8_t(code[i]));
    return Refuse(TStageCodeFault::BadCharacter, int(i) + 1, int(codePoint), std::string(code.substr(i, sequence)));
  }
  // Also keeps the subtraction below from wrapping around on a text shorter than the check.
  if (length < MinCodeLength) return Refuse(TStageCodeFault::TooShort, 0, length);
  if (length > MaxStageCodeLength) return Refuse(TStageCodeFault::TooLong, 0, length);
  const std::string_view body = code.substr(0, code.size() - StageCodeCheckLength);
  // Compared before the payload is read, so a mistyped character is normally told as a failed
  // check and not as a damaged stage.
  if (StageCodeCheck(body) != code.substr(body.size())) return Refuse(TStageCodeFault::CheckFailed);
  return DecodePayload(body.substr(StageCodePrefix.size()));
}

// A length over 216 is reported as 217 however long the line is. StageCodeErrorText takes such a
// value as "more than" and does not print it.
std::optional<TStageCodeError> StageLineError(std::string_view line) {
  if (line.size() != size_t(StageLength))
    return TStageCodeError{TStageCodeFault::LineLength, 0, int(std::min(line.size(), size_t(StageLength) + 1)), {}};
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] < '0' || line[i] > '9') return TStageCodeError{TStageCodeFault::LineNotDigit, int(i) + 1, 0, {}};
  return std::nullopt;
}

// The first character decides: a digit means a plain stage line, of which only the first line is
// read, and anything else goes to ReadStageCode.
TStageRead ReadStageText(std::string_view text) {
  const std::string_view trimmed = TrimSpaces(text);
  if (!StartsWithDigit(trimmed)) return ReadStageCode(trimmed);
  const std::string line = ReadFirstLine(trimmed);
  if (auto error = StageLineError(line)) return {{}, error};
  return {line, std::nullopt};
}

std::string StageCodeErrorText(const TStageCodeError& error, TMessageLanguage language) {
  const bool ja = language == TMessageLanguage::Japanese;
  const std::string position = std::to_string(error.Position);
  const std::string value = std::to_string(error.Value);
  const std::string stageLength = std::to_string(StageLength);
  switch (error.Fault) {
    case TStageCodeFault::Empty:
      return ja ? std::string(_("ステージコードがありません")) : "there is no stage code";
    case TStageCodeFault::NotACode:
      return ja ? std::string(_("ステージコードではありません（ステージコードは M2 で始まります）"))
                : "this is not a stage code: a stage code starts with M2";
    case TStageCodeFault::UnknownFormat:
      return ja ? FillText(_("このゲームでは読めない形式 %s のステージコードです（読めるのは形式 %s です）"),
                            {error.Text, std::string(1, FormatLetter)})
                : "this stage code is in format " + error.Text + ", which this game cannot read (it reads format " +
                      FormatLetter + ")";
    case TStageCodeFault::BadCharacter:
      return ja ? FillText(_("ステージコードの %s 文字目%sは使えない文字です（使えるのは英字、数字、- と _ です）"),
                            {position, ShownCharacter(error, true)})
                : "character " + position + ShownCharacter(error, false) +
                      " cannot be in a stage code (only letters, digits, - and _)";
    case TStageCodeFault::TooShort:
      return ja ? FillText(_("ステージコードが短すぎます（%s 文字。少なくとも %s 文字あります）"),
                            {value, std::to_string(MinCodeLength)})
                : "the stage code is too short: " + Characters(error.Value) + ", at least " +
                      std::to_string(MinCodeLength);
    case TStageCodeFault::TooLong:
      return ja ? FillText(_("ステージコードが長すぎます（%s 文字。長くても %s 文字です）"),
                            {value, std::to_string(MaxStageCodeLength)})
                : "the stage code is too long: " + Characters(error.Value) + ", at most " +
                      std::to_string(MaxStageCodeLength);
    case TStageCodeFault::CheckFailed:
      return ja ? std::string(_("ステージコードのチェックが合いません。写し間違えたか、文字が抜けたか増えたようです"))
                : "the stage code's check does not match: a character is mistyped, missing or extra";
    case TStageCodeFault::DigitOutOfRange: {
      // Position counts from 1, the cell from 0. With 18 columns, position 20 is cell 19, which is
      // column 2 of row 2.
      const int cell = error.Position - 1;
      const std::string col = std::to_string(cell % StageCols + 1), row = std::to_string(cell / StageCols + 1);
      return ja ? FillText(_("ステージコードがマス %s（%s 列 %s 行）に数字 %s を置いています（マスの数字は 0〜9 です）"),
                            {position, col, row, value})
                : "the stage code puts the digit " + value + " in cell " + position + " (column " + col + ", row " +
                      row + "); a cell holds 0 to 9";
    }
    case TStageCodeFault::TooManyCells:
      return ja ? FillText(_("ステージコードのマスが %s を超えています"), {stageLength})
                : "the stage code runs past the " + stageLength + "th cell";
    case TStageCodeFault::Damaged:
      return ja ? std::string(_("ステージコードが壊れています（チェックは合いますが、ステージになりません）"))
                : "the stage code is damaged: its check matches, but its bits are not a stage";
    case TStageCodeFault::LineLength:
      if (error.Value > StageLength)
        return ja ? FillText(_("1 行目が %s 文字を超えています（ステージは %s 桁の数字です）"), {stageLength, stageLength})
                  : "the first line has more than " + stageLength + " characters, a stage has " + stageLength;
      return ja ? FillText(_("1 行目が %s 文字です（ステージは %s 桁の数字です）"), {value, stageLength})
                : "the first line has " + Characters(error.Value) + ", a stage has " + stageLength;
    case TStageCodeFault::LineNotDigit:
      return ja ? FillText(_("1 行目の %s 文字目が数字ではありません（ステージは %s 桁の数字です）"), {position, stageLength})
                : "character " + position + " is not a digit (a stage is " + stageLength + " digits)";
  }
  return {};
}

// The order of the tests matters. A link is recognised before the slash test, which would take its
// slashes for a path, and the file ending comes before the first characters, so "M2.zbo" and
// "1.zbo" are files. Text that fits no test is taken as a file name.
TStageArgument StageArgumentKind(std::string_view argument) {
  const std::string_view text = TrimSpaces(argument);
  if (text.find(StageLinkMarker) != std::string_view::npos) return TStageArgument::Text;
  if (text.find('/') != std::string_view::npos) return TStageArgument::File;
  if (text.size() >= 4) {
    std::string extension(text.substr(text.size() - 4));
    // Lowers ASCII letters only, so ".ZBO" counts as the same ending.
    for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == ".zbo") return TStageArgument::File;
  }
  return text.starts_with(CodeStart) || StartsWithDigit(text) ? TStageArgument::Text : TStageArgument::File;
}

// Returns a full stage line or throws EStageCodeError with both the sentence and the error itself.
// For a file, the sentence begins with the argument, so the reader sees which file was refused.
std::string ReadStageArgument(const std::string& argument, TMessageLanguage language) {
  if (StageArgumentKind(argument) == TStageArgument::File) {
    const std::string line = ReadStageLine(argument);
    if (auto error = StageLineError(line))
      throw EStageCodeError(argument + ": " + StageCodeErrorText(*error, language), *error);
    return line;
  }
  const TStageRead read = ReadStageText(argument);
  if (!read.Ok()) throw EStageCodeError(StageCodeErrorText(*read.Error, language), *read.Error);
  return read.Stage;
}
