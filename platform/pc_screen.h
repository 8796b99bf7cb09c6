// The PC's text screen as every layer counts it: 25 rows of 80 cells, each cell a character byte
// and an attribute byte, the page row by row from the top left. Rows and columns count from 1.
#pragma once

#include <stdint.h>

namespace screentools {

const int16_t kScreenRows = 25;
const int16_t kScreenColumns = 80;
const uint16_t kScreenCells = kScreenRows * kScreenColumns;
const uint16_t kBytesPerCell = 2;
const uint16_t kBytesPerRow = kScreenColumns * kBytesPerCell;
const uint16_t kPageBytes = kScreenCells * kBytesPerCell;

// The cell at row, column (from 1) as its number in the page, from 0.
constexpr uint16_t cellIndex(int16_t row, int16_t column) {
    return static_cast<uint16_t>((row - 1) * kScreenColumns + (column - 1));
}
// The offset in the text page of that cell's character byte; its attribute follows it.
constexpr uint16_t cellOffset(int16_t row, int16_t column) {
    return static_cast<uint16_t>(cellIndex(row, column) * kBytesPerCell);
}

} // namespace screentools
