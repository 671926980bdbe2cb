// Where the editor's cells lie in EditStage.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kGridColumns = 18;
constexpr int32_t kGridRows = 12;

// True when (col, row) is an editable cell; the ring and the button strip
// are not. Called by every editor step that touches a cell; may not fail.
constexpr bool IsGridCell(int32_t col, int32_t row) {
  return col >= 1 && col <= kGridColumns && row >= 1 && row <= kGridRows;
}

// 0-based position of cell (col, row) in the stage string; only for grid
// cells (IsGridCell).
constexpr size_t CellIndex(int32_t col, int32_t row) {
  return size_t((row - 1) * kGridColumns + col - 1);
}
