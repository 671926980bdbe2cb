/*
 * Checks the text codes that stand for a stage, in both directions: stages are encoded and read
 * back, known codes are pinned as literals, and bad text must be refused with the right fault,
 * position, value and sentence. A second writer of the format, made here from a CRC and a bit
 * packer, produces codes whose check is right though their bits are not, which is how the faults
 * behind the check are reached. The last tests go one level up, to text that may be a stage line
 * or a code, and to arguments that may also name a file.
 */
#include "editor/stage_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/rules/stage_table.h"
#include "platform/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Empty(size_t(StageLength), '0');
// The place of a character is its six-bit value: A is 0, a is 26, 0 is 52 and _ is 63.
const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The stage with digit d at cell (col, row), both 1-based.
std::string With(std::string stage, int col, int row, char d) {
  stage[size_t(StageIndex(col, row))] = d;
  return stage;
}

// The format written out again, apart from the reader: CRC-16 (0x1021,
// start 0xFFFF), the bits six to a character.
uint16_t Crc(const std::string& bytes) {
  uint16_t crc = 0xFFFF;
  for (unsigned char byte : bytes)
    for (int bit = 7; bit >= 0; --bit) {
      // The top bit of the register is compared with the next message bit before the shift,
      // because the shift pushes it out.
      const bool top = ((crc >> 15) & 1) != ((byte >> bit) & 1);
      crc = uint16_t(crc << 1);
      if (top) crc ^= 0x1021;
    }
  return crc;
}

// A code of format A with these payload bits ('0'/'1', spaces for reading)
// and a right check: codes the writer never makes.
std::string CodeOfBits(std::string bits) {
  // The spaces go first, or they would count towards the groups of six. The last group is then
  // filled up with 0 bits: "1 001" has four bits and gets two more.
  bits.erase(std::remove(bits.begin(), bits.end(), ' '), bits.end());
  while (bits.size() % 6) bits += '0';
  std::string code = "M2A";
  for (size_t i = 0; i < bits.size(); i += 6) code += Alphabet[std::stoi(bits.substr(i, 6), nullptr, 2)];
  // The check covers the prefix and the format letter as well as the payload.
  const uint16_t crc = Crc(code);
  // Sixteen bits spread over three characters: the first carries only the top four, the other two
  // carry six each.
  for (int shift : {12, 6, 0}) code += Alphabet[(crc >> shift) & 63];
  return code;
}

TEST(StageCode, CheckIsTheCcittCrc) {
  EXPECT_EQ(Crc("123456789"), 0x29B1) << "the test's own CRC is the standard one";
  // An empty board has no runs and so no payload. Its code is just prefix and check, which
  // compares this CRC with the writer's and nothing else.
  EXPECT_EQ(CodeOfBits(""), EncodeStageCode(Empty));
}

TEST(StageCode, EveryBuiltInStageReadsBackFromItsCode) {
  // Stages are numbered from 1 in the table, so the loop includes StageCount itself.
  for (int stage = 1; stage <= StageCount; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const std::string code = EncodeStageCode(BuiltInStages[stage]);
    EXPECT_LT(code.size(), 100u) << code;
    const TStageRead read = ReadStageCode(code);
    ASSERT_TRUE(read.Ok()) << StageCodeErrorText(*read.Error, TMessageLanguage::English);
    EXPECT_EQ(read.Stage, BuiltInStages[stage]);
  }
}

// Codes of format A once written stay the same and read as the same stage.
TEST(StageCode, KnownCodesOfFormatA) {
  // No two neighbouring cells are alike, so no run is longer than one cell and the code gets as
  // long as it can.
  const std::string alternating = [] {
    std::string s;
    while (s.size() < size_t(StageLength)) s += "12";
    return s;
  }();
  const struct {
    const char* What;
    std::string Stage;
    std::string Code;
  } cases[] = {
      {"empty board", Empty, "M2AKhy"},
      {"one arrow at (3,2)", With(Empty, 3, 2, '3'), "M2ACpwDjS"},
      {"8 first, 9 last", With(With(Empty, 1, 1, '8'), 18, 12, '9'), "M2AxAa8wK7A"},
      {"all 9", std::string(size_t(StageLength), '9'), "M2AyA2AHlQ"},
      {"stage 2", BuiltInStages[2], "M2AQkBEcU-MPCQGIwk8LFHFB36"},
      {"stage 50", BuiltInStages[50], "M2AsErhIBRkEgMkg"},
      {"the longest: a new run at every cell", alternating,
       "M2A" + [] {
         // Each cell takes six bits: no gap, the digit, a length of one. For digit 1 that is 1
         // 0001 1 = 35, the letter j, and for digit 2 it is 1 0010 1 = 37, the letter l.
         std::string s;
         for (int i = 0; i < 108; ++i) s += "jl";
         return s;
       }() + "FST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Writer and reader are each held against the literal. A round trip alone would still pass if
    // both changed in the same way, and codes already handed out would stop working.
    EXPECT_EQ(EncodeStageCode(c.Stage), c.Code);
    const TStageRead read = ReadStageCode(c.Code);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Stage, c.Stage);
  }
  // 3 characters of prefix, 216 of payload and 3 of check make 222.
  EXPECT_EQ(EncodeStageCode(alternating).size(), size_t(MaxStageCodeLength));
}

TEST(StageCode, WhiteSpaceAroundAndLinksAreTakenOff) {
  // One valid code for all the wrappings, so a failure here comes from what surrounds the code.
  const std::string code = EncodeStageCode(BuiltInStages[7]);
  const std::string texts[] = {
      "  " + code + "\r\n",
      "\t" + code + " \n\n",
      "\u3000" + code + "\u3000",                  // ideographic spaces
      "\uFEFF" + code + "\u00A0",                  // a byte-order mark, a no-break space
      "https://muruka2.example.org/play/#stage=" + code,
      " https://muruka2.example.org/#stage=" + code + "\n",
      "#stage=" + code,
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const TStageRead read = ReadStageCode(text);
    ASSERT_TRUE(read.Ok()) << StageCodeErrorText(*read.Error, TMessageLanguage::English);
    EXPECT_EQ(read.Stage, BuiltInStages[7]);
  }
}

// One refused text with everything the error must say. Position counts from 1, in characters or in
// cells according to the fault, and is 0 where no place is named. Value also depends on the fault:
// the code of the character, the digit found, or the length.
struct TBadCode {
  const char* What;
  std::string Text;
  TStageCodeFault Fault;
  int Position;
  int Value;
  std::string Japanese;  // the whole sentence
  std::string English;   // a part of it
};

void ExpectRefused(const TBadCode& c, const TStageRead& read) {
  SCOPED_TRACE(c.What);
  // A fatal failure leaves only this helper. The error is then not read when there is none, and
  // the caller goes on with its next case.
  ASSERT_FALSE(read.Ok()) << "read as a stage";
  EXPECT_TRUE(read.Stage.empty());
  EXPECT_EQ(int(read.Error->Fault), int(c.Fault));
  EXPECT_EQ(read.Error->Position, c.Position);
  EXPECT_EQ(read.Error->Value, c.Value);
  // Without a language argument the sentence is Japanese, and it is compared whole; of the English
  // one only a telling part is looked for.
  EXPECT_EQ(StageCodeErrorText(*read.Error), c.Japanese);
  const std::string english = StageCodeErrorText(*read.Error, TMessageLanguage::English);
  EXPECT_NE(english.find(c.English), std::string::npos) << english;
}

TEST(StageCode, BadCodesAreRefusedSayingWhy) {
  using F = TStageCodeFault;
  const std::string stage2 = EncodeStageCode(BuiltInStages[2]);  // M2AQkBEcU-MPCQGIwk8LFHFB36
  std::string typo = stage2;
  // Replaces the M at this place, which lies in the payload, so the text keeps its length and its
  // valid characters and only the check can notice.
  typo[10] = 'N';
  std::string swapped = stage2;
  // The neighbours U and - differ, so the swap really changes the code.
  std::swap(swapped[8], swapped[9]);
  const std::string check = "ステージコードのチェックが合いません。写し間違えたか、文字が抜けたか増えたようです";
  const std::string notACode = "ステージコードではありません（ステージコードは M2 で始まります）";
  const std::string badCharacterEnd = "は使えない文字です（使えるのは英字、数字、- と _ です）";
  const std::string damaged = "ステージコードが壊れています（チェックは合いますが、ステージになりません）";
  const std::string tooMany = "ステージコードのマスが 216 を超えています";
  // Some rows have several faults and pin which one is told: M2C!x is under six characters and
  // holds a "!", yet its format letter is reported. In the crafted rows a run is a gap, a four-bit
  // digit and a length. Gap and length are binary numbers with one leading 0 fewer than they have
  // digits, and the gap is stored plus one. So 00101 is 5, a gap of 4, and the run starts in cell
  // 5; 000000011011001 is 217, a gap of 216, already past the last cell.
  const TBadCode cases[] = {
      {"nothing", "", F::Empty, 0, 0, "ステージコードがありません", "there is no stage code"},
      {"white space only", " \r\n\t\u3000", F::Empty, 0, 0, "ステージコードがありません", "no stage code"},
      {"a link without its code", "https://muruka2.example.org/#stage=", F::Empty, 0, 0,
       "ステージコードがありません", "no stage code"},
      {"another prefix", "X2AKhy", F::NotACode, 0, 0, notACode, "starts with M2"},
      {"lower case", "m2aKhy", F::NotACode, 0, 0, notACode, "starts with M2"},
      {"full-width letters", "Ｍ２ＡＫｈｙ", F::NotACode, 0, 0, notACode, "not a stage code"},
      {"a link to the page alone", "https://muruka2.example.org/", F::NotACode, 0, 0, notACode, "starts with M2"},
      {"a newer format", "M2BKhyAB", F::UnknownFormat, 3, 0,
       "このゲームでは読めない形式 B のステージコードです（読めるのは形式 A です）", "format B"},
      {"a newer format with characters of its own", "M2C!x", F::UnknownFormat, 3, 0,
       "このゲームでは読めない形式 C のステージコードです（読めるのは形式 A です）", "format C"},
      {"a space inside", "M2AK hy", F::BadCharacter, 5, ' ', "ステージコードの 5 文字目（空白）" + badCharacterEnd,
       "character 5, a space,"},
      {"standard base-64's plus", "M2AK+y", F::BadCharacter, 5, '+', "ステージコードの 5 文字目「+」" + badCharacterEnd,
       "character 5, \"+\","},
      {"padding", "M2AKhy==", F::BadCharacter, 7, '=', "ステージコードの 7 文字目「=」" + badCharacterEnd,
       "character 7, \"=\","},
      {"a full-width letter", "M2AKｈy", F::BadCharacter, 5, 0xFF48,
       "ステージコードの 5 文字目「ｈ」" + badCharacterEnd, "character 5, \"ｈ\","},
      {"a byte that is no UTF-8", "M2AK\xFFy", F::BadCharacter, 5, 0xFF,
       "ステージコードの 5 文字目（UTF-8 でないバイト 0xFF）" + badCharacterEnd, "the byte 0xFF (not UTF-8)"},
      {"a control character", "M2AK\x01y", F::BadCharacter, 5, 1,
       "ステージコードの 5 文字目（制御文字 U+0001）" + badCharacterEnd, "the control character U+0001"},
      {"a zero-width space", "M2AK\u200Bhy", F::BadCharacter, 5, 0x200B,
       "ステージコードの 5 文字目（見えない文字 U+200B）" + badCharacterEnd, "the invisible character U+200B"},
      {"a bad format letter", "M2.Khy", F::BadCharacter, 3, '.', "ステージコードの 3 文字目「.」" + badCharacterEnd,
       "character 3"},
      {"just the prefix", "M2", F::TooShort, 0, 2, "ステージコードが短すぎます（2 文字。少なくとも 6 文字あります）",
       "too short: 2 characters, at least 6"},
      {"one letter", "M", F::TooShort, 0, 1, "ステージコードが短すぎます（1 文字。少なくとも 6 文字あります）",
       "too short: 1 character,"},
      {"the check cut short", "M2AKh", F::TooShort, 0, 5, "ステージコードが短すぎます（5 文字。少なくとも 6 文字あります）",
       "too short"},
      {"too long", "M2A" + std::string(220, 'A'), F::TooLong, 0, 223,
       "ステージコードが長すぎます（223 文字。長くても 222 文字です）", "too long: 223 characters, at most 222"},
      {"a typo in the check", "M2AKhz", F::CheckFailed, 0, 0, check, "check does not match"},
      {"a typo in the payload", typo, F::CheckFailed, 0, 0, check, "mistyped"},
      {"two characters swapped", swapped, F::CheckFailed, 0, 0, check, "mistyped"},
      {"a character lost", stage2.substr(0, 12) + stage2.substr(13), F::CheckFailed, 0, 0, check, "missing"},
      {"a character added", stage2.substr(0, 12) + "Q" + stage2.substr(12), F::CheckFailed, 0, 0, check, "extra"},
      {"the end cut off", stage2.substr(0, stage2.size() - 4), F::CheckFailed, 0, 0, check, "missing"},
      {"a link with a typo", "https://muruka2.example.org/#stage=" + typo, F::CheckFailed, 0, 0, check, "mistyped"},
      // The check matches, the bits do not (a code no game writes).
      {"digit 12 at (5,1)", CodeOfBits("00101 1100 1"), F::DigitOutOfRange, 5, 12,
       "ステージコードがマス 5（5 列 1 行）に数字 12 を置いています（マスの数字は 0〜9 です）",
       "the digit 12 in cell 5 (column 5, row 1)"},
      {"digit 15 at (18,12)", CodeOfBits("000000011011000 1111 1"), F::DigitOutOfRange, 216, 15,
       "ステージコードがマス 216（18 列 12 行）に数字 15 を置いています（マスの数字は 0〜9 です）",
       "cell 216 (column 18, row 12)"},
      {"a run starting past the last cell", CodeOfBits("000000011011001 0011 1"), F::TooManyCells, 0, 0, tooMany,
       "runs past the 216th cell"},
      {"a run going past the last cell", CodeOfBits("1 0011 000000011011001"), F::TooManyCells, 0, 0, tooMany,
       "past the 216th"},
      {"a gap too large to be a number", CodeOfBits("0000000000000"), F::TooManyCells, 0, 0, tooMany, "past"},
      {"a run of 0", CodeOfBits("1 0000 1"), F::Damaged, 0, 0, damaged, "damaged"},
      {"one run written as two", CodeOfBits("1 0011 1 1 0011 1"), F::Damaged, 0, 0, damaged, "damaged"},
      {"a run cut in its digit", CodeOfBits("1 001"), F::Damaged, 0, 0, damaged, "damaged"},
      {"a run without its length", CodeOfBits("1 0011 000000"), F::Damaged, 0, 0, damaged, "damaged"},
      {"fill bits that are not 0", CodeOfBits("1 0011 1 01"), F::Damaged, 0, 0, damaged, "damaged"},
      {"a character of 0 bits at the end", CodeOfBits("1 0011 1 000000"), F::Damaged, 0, 0, damaged, "damaged"},
  };
  for (const auto& c : cases) ExpectRefused(c, ReadStageCode(c.Text));
}

TEST(StageCode, CraftedBitsThatAreAStageRead) {
  // The same fields as the writer's: the reader takes them.
  const TStageRead read = ReadStageCode(CodeOfBits("00101 0111 010 1 0011 1"));
  ASSERT_TRUE(read.Ok()) << StageCodeErrorText(*read.Error, TMessageLanguage::English);
  // 00101 skips four cells, 0111 is the digit 7 and 010 the length 2, which fills cells 5 and 6.
  // Then 1 skips nothing, 0011 is the digit 3 and 1 the length, which gives cell 7.
  EXPECT_EQ(read.Stage, With(With(With(Empty, 5, 1, '7'), 6, 1, '7'), 7, 1, '3'));
}

// Random stages of several kinds, seeded: each reads back, no code is longer
// than the longest, and no single wrong character or swap of neighbours
// reads as a stage.
TEST(StageCode, RandomStagesReadBackAndTyposAreCaught) {
  // The fixed seed repeats the engine's numbers, but the distributions may turn them into
  // different stages on another standard library. The checks therefore must hold for any stage,
  // and the trace prints the one that failed.
  std::mt19937 random(20260415);
  const auto stageOf = [&](int kind) {
    std::string s(size_t(StageLength), '0');
    std::uniform_int_distribution<int> digit(0, 9), percent(0, 99), run(1, 30);
    for (size_t i = 0; i < s.size();) {
      if (kind == 0) {  // every digit alike
        s[i++] = char('0' + digit(random));
      } else if (kind == 1) {  // sparse, as most stages are
        // About 8 cells in 100 are filled. The remainder by 9 keeps the digit between 1 and 9, so
        // a filled cell is never 0.
        s[i++] = percent(random) < 8 ? char('1' + digit(random) % 9) : '0';
      } else {  // runs, as rows of blocks
        const char d = percent(random) < 50 ? '0' : char('0' + digit(random));
        // The second condition cuts the last run at the end of the stage. Neighbouring runs may
        // draw the same digit and merge into a longer one.
        for (int n = run(random); n > 0 && i < s.size(); --n) s[i++] = d;
      }
    }
    return s;
  };
  for (int round = 0; round < 600; ++round) {
    // The kinds take turns, 200 rounds each.
    const std::string stage = stageOf(round % 3);
    const std::string code = EncodeStageCode(stage);
    SCOPED_TRACE(stage + " " + code);
    ASSERT_LE(code.size(), size_t(MaxStageCodeLength));
    ASSERT_EQ(code.substr(0, 3), "M2A");
    ASSERT_EQ(code.find_first_not_of(Alphabet), std::string::npos);
    const TStageRead read = ReadStageCode(code);
    ASSERT_TRUE(read.Ok()) << StageCodeErrorText(*read.Error, TMessageLanguage::English);
    ASSERT_EQ(read.Stage, stage);
    // Trying every wrong character takes 63 reads for each place, so only one round in twenty does
    // it. As 20 and 3 share no factor, those 30 rounds still cover all three kinds, ten times
    // each.
    if (round % 20) continue;
    // Starts behind the prefix and runs on through the three check characters, where a typo must
    // be caught too.
    for (size_t at = 3; at < code.size(); ++at) {
      for (char other : Alphabet) {
        if (other == code[at]) continue;
        std::string typo = code;
        typo[at] = other;
        ASSERT_FALSE(ReadStageCode(typo).Ok()) << typo;
      }
      // Swapping equal neighbours would give the same valid code back, so such pairs are left out.
      if (at + 1 < code.size() && code[at] != code[at + 1]) {
        std::string swapped = code;
        std::swap(swapped[at], swapped[at + 1]);
        ASSERT_FALSE(ReadStageCode(swapped).Ok()) << swapped;
      }
    }
  }
}

TEST(StageCode, OnlyStagesHaveCodes) {
  // One cell too few, one too many, and the right length with a letter in it: the writer throws
  // for each and makes no code.
  EXPECT_THROW(EncodeStageCode(Empty.substr(1)), std::invalid_argument);
  EXPECT_THROW(EncodeStageCode(Empty + "0"), std::invalid_argument);
  EXPECT_THROW(EncodeStageCode(With(Empty, 4, 4, 'a')), std::invalid_argument);
}

TEST(StageText, LinesFilesAndCodesAreRead) {
  // Puts 8 and 9 into the sample, so the line and the code must both carry the highest digits.
  const std::string stage = With(With(BuiltInStages[3], 1, 1, '8'), 2, 1, '9');
  const struct {
    const char* What;
    std::string Text;
  } cases[] = {
      {"a stage line", stage},
      {"a stage line with white space around", "\n  " + stage + "\n"},
      {"a stage file's text with CR LF and more", stage + "\r\nnotes\r\n"},
      {"a stage file's text ended by byte 26", stage + "\x1A" "junk"},
      {"a code", EncodeStageCode(stage)},
      {"a link", "https://muruka2.example.org/#stage=" + EncodeStageCode(stage) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TStageRead read = ReadStageText(c.Text);
    ASSERT_TRUE(read.Ok()) << StageCodeErrorText(*read.Error, TMessageLanguage::English);
    EXPECT_EQ(read.Stage, stage);
  }
}

TEST(StageText, BadLinesAreRefusedSayingWhy) {
  using F = TStageCodeFault;
  const std::string digits(size_t(StageLength), '1');
  // Length is judged after white space at the end is taken off, so 215 digits and a space count as
  // 215 and not as a wrong character. A line that is too long is reported as 217 however much
  // follows: 216 digits, an LF and a 1 are 218 characters and still give 217.
  const TBadCode cases[] = {
      {"a stage number", "12", F::LineLength, 0, 2, "1 行目が 2 文字です（ステージは 216 桁の数字です）",
       "the first line has 2 characters, a stage has 216"},
      {"one digit short", digits.substr(1), F::LineLength, 0, 215, "1 行目が 215 文字です（ステージは 216 桁の数字です）",
       "has 215 characters"},
      {"one digit more", digits + "1", F::LineLength, 0, 217,
       "1 行目が 216 文字を超えています（ステージは 216 桁の数字です）", "more than 216 characters"},
      {"a lone LF is in the line, as LOAD reads it", digits + "\n1", F::LineLength, 0, 217,
       "1 行目が 216 文字を超えています（ステージは 216 桁の数字です）", "more than 216"},
      {"a letter in the line", digits.substr(0, 100) + "x" + digits.substr(101), F::LineNotDigit, 101, 0,
       "1 行目の 101 文字目が数字ではありません（ステージは 216 桁の数字です）", "character 101 is not a digit"},
      {"a space in the line", digits.substr(0, 215) + " ", F::LineLength, 0, 215,
       "1 行目が 215 文字です（ステージは 216 桁の数字です）", "215"},
      {"text that is neither", "hello", F::NotACode, 0, 0,
       "ステージコードではありません（ステージコードは M2 で始まります）", "not a stage code"},
  };
  for (const auto& c : cases) ExpectRefused(c, ReadStageText(c.Text));
}

TEST(StageArgument, CodesLinksAndLinesAreTextEverythingElseAFile) {
  // What decides is the form of the argument, not whether it can be read: M2Bsomething is text
  // though its format is unknown. A dot, as in M2A.ZBO or 12.zbo, or a path in front, as in
  // ./M2AKhy, makes it a file, and so does an empty argument.
  const struct {
    const char* Argument;
    TStageArgument Kind;
  } cases[] = {
      {"M2AKhy", TStageArgument::Text},
      {" M2AKhy\n", TStageArgument::Text},
      {"M2Bsomething", TStageArgument::Text},
      {"https://muruka2.example.org/#stage=M2AKhy", TStageArgument::Text},
      {"000000", TStageArgument::Text},
      {"stage.zbo", TStageArgument::File},
      {"M2A.ZBO", TStageArgument::File},
      {"./M2AKhy", TStageArgument::File},
      {"/home/player/user/mine.zbo", TStageArgument::File},
      {"12.zbo", TStageArgument::File},
      {"mine", TStageArgument::File},
      {"", TStageArgument::File},
  };
  for (const auto& c : cases) EXPECT_EQ(int(StageArgumentKind(c.Argument)), int(c.Kind)) << c.Argument;
}

class StageArgumentFiles : public TempFolderTest {};

TEST_F(StageArgumentFiles, AnArgumentGivesItsStageOrThrowsSayingWhy) {
  const std::string stage = BuiltInStages[9];
  const std::string file = (dir_ / "mine.zbo").string();
  WriteAll(file, stage + "\r\n");
  EXPECT_EQ(ReadStageArgument(file), stage);
  // A file named like a code is reached by its path.
  const std::string code = EncodeStageCode(stage);
  // The file is named by the code of stage 9 but holds stage 4, so the stage that comes back shows
  // whether the argument was taken as a path or as a code.
  WriteAll(dir_ / code, BuiltInStages[4]);
  EXPECT_EQ(ReadStageArgument((dir_ / code).string()), BuiltInStages[4]);
  EXPECT_EQ(ReadStageArgument(code), stage);
  EXPECT_EQ(ReadStageArgument("https://muruka2.example.org/#stage=" + code), stage);
  EXPECT_EQ(ReadStageArgument(stage), stage);

  const std::string bad = (dir_ / "bad.zbo").string();
  WriteAll(bad, stage.substr(0, 200));
  // Caught by hand, because the test looks at the fault and the message inside the exception. FAIL
  // is reached only if nothing was thrown.
  try {
    ReadStageArgument(bad);
    FAIL() << "a short stage file was read";
  } catch (const EStageCodeError& e) {
    EXPECT_EQ(int(e.Error.Fault), int(TStageCodeFault::LineLength));
    // For a file the message begins with its path, in either language.
    EXPECT_EQ(std::string(e.what()), bad + ": 1 行目が 200 文字です（ステージは 216 桁の数字です）");
  }
  try {
    ReadStageArgument(bad, TMessageLanguage::English);
    FAIL() << "a short stage file was read";
  } catch (const EStageCodeError& e) {
    EXPECT_EQ(std::string(e.what()), bad + ": the first line has 200 characters, a stage has 216");
  }
  try {
    ReadStageArgument("M2AKhz");
    FAIL() << "a mistyped code was read";
  } catch (const EStageCodeError& e) {
    EXPECT_EQ(int(e.Error.Fault), int(TStageCodeFault::CheckFailed));
    // A code given directly has no path to name, so the message is the bare sentence.
    EXPECT_EQ(std::string(e.what()), StageCodeErrorText(e.Error));
  }
  const std::string missing = (dir_ / "missing.zbo").string();
  try {
    ReadStageArgument(missing);
    FAIL() << "a missing file was read";
  } catch (const EInOutError& e) {
    // A file that cannot be opened is a different kind of error from a bad stage, and its message
    // must still name the path.
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

}  // namespace
