/*
 * Checks how a stage of 18 by 12 characters is laid into a board of 20 by 14 cells surrounded by a
 * ring of '1' blocks. Stage strings go through BuildBoard, and the results are read back through
 * BoardIndex, with a shared helper checking the length and the ring. Stage columns run from 1 to
 * 18 and rows from 1 to 12 in board coordinates, so a cell keeps its numbers on both; only its
 * index differs. The last tests check those limits and the index conversion directly.
 */
#include "game/rules/board.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/rules/stage_fixture.h"

namespace {

void ExpectRingOfBlocks(const std::string& board) {
  // Stops the helper on a wrong length, as the loops below would otherwise index past the end of a
  // short board.
  ASSERT_EQ(board.size(), size_t(BoardSize));
  for (int row = 0; row < BoardRows; ++row) {
    EXPECT_EQ(board[size_t(BoardIndex(0, row))], '1') << "row " << row;
    EXPECT_EQ(board[size_t(BoardIndex(19, row))], '1') << "row " << row;
  }
  for (int col = 0; col < BoardCols; ++col) {
    EXPECT_EQ(board[size_t(BoardIndex(col, 0))], '1') << "col " << col;
    EXPECT_EQ(board[size_t(BoardIndex(col, 13))], '1') << "col " << col;
  }
}

TEST(BuildBoard, EmptyStageGivesOnlyTheRing) {
  const std::string board = BuildBoard(std::string(216, '0'));
  ExpectRingOfBlocks(board);
  size_t blocks = 0;
  for (char c : board) blocks += c == '1';
  // Two rows of 20 and two columns of 14 share four corners: 40 + 28 - 4 = 64. The count covers
  // the whole board, so a block inside the ring would show too.
  EXPECT_EQ(blocks, 64u);
}

TEST(BuildBoard, EveryStageCellLandsOnItsBoardCell) {
  // Each cell gets a digit from its own position, so a shifted row shows.
  std::string stage(216, '0');
  // The i / 18 term makes a shift by a board row of 20 visible: 20 * 7 is a multiple of 10 and
  // alone would give the same digit again.
  for (size_t i = 0; i < stage.size(); ++i) stage[i] = char('0' + (i * 7 + i / 18) % 10);
  const std::string board = BuildBoard(stage);
  ExpectRingOfBlocks(board);
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 18; ++col)
      EXPECT_EQ(board[size_t(BoardIndex(col, row))], stage[size_t((row - 1) * 18 + col - 1)])
          << "cell " << col << "," << row;
}

TEST(BuildBoard, CornerCellsOfTheStageHaveTheirIndices) {
  const std::string board = BuildBoard(MakeStage({{1, 1, '7'}, {18, 12, '6'}}));
  // A board index is row * 20 + col: 1 * 20 + 1 = 21 and 12 * 20 + 18 = 258.
  EXPECT_EQ(BoardIndex(1, 1), 21);
  EXPECT_EQ(BoardIndex(18, 12), 258);
  EXPECT_EQ(board[21], '7');
  EXPECT_EQ(board[258], '6');
}

TEST(BuildBoard, ArbitraryCharactersKeepTheShape) {
  ExpectRingOfBlocks(BuildBoard(std::string(216, 'x')));
  // Wrong lengths never reach play, but the board stays 280 all the same.
  ExpectRingOfBlocks(BuildBoard(std::string(5, '7')));
  // The characters beyond the 216th must neither lengthen the board nor overwrite the ring.
  ExpectRingOfBlocks(BuildBoard(std::string(300, '7')));
}

TEST(BoardCells, InsideTheStageAndTheBoard) {
  struct TCase {
    int col, row;
    bool stage, board;
  } cases[] = {
      {1, 1, true, true},    {18, 12, true, true},   {18, 1, true, true},    {1, 12, true, true},
      {0, 5, false, true},   {19, 5, false, true},   {5, 0, false, true},    {5, 13, false, true},
      {0, 0, false, true},   {19, 13, false, true},  {-1, 5, false, false},  {20, 5, false, false},
      {5, -1, false, false}, {5, 14, false, false},  {19, 12, false, true},  {18, 13, false, true},
  };
  // Ring cells such as (0, 5) belong to the board but not to the stage; columns -1 and 20 and rows
  // -1 and 14 are the first outside both.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(InsideStage(c.col, c.row), c.stage);
    EXPECT_EQ(InsideBoard(c.col, c.row), c.board);
  }
}

TEST(BoardCells, StageIndexIsTheBoardCellOfTheSameNumbers) {
  // Position (r - 1) x 18 + c of the stage string, 1-based, lands on board
  // cell (c, r): every stage cell once, in reading order.
  std::string stage(216, '0');
  // Letters repeat along diagonals, so (2, 1) and (1, 2) hold the same one. The running count
  // below settles each index exactly, from 0 at (1, 1) to 215 at (18, 12).
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 18; ++col) stage[size_t(StageIndex(col, row))] = char('a' + (col + row) % 26);
  const std::string board = BuildBoard(stage);
  int expected = 0;
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 18; ++col) {
      EXPECT_EQ(StageIndex(col, row), expected++);
      EXPECT_EQ(board[size_t(BoardIndex(col, row))], stage[size_t(StageIndex(col, row))]);
    }
}

}  // namespace
