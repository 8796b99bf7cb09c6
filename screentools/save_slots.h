// Screen region save slots: a rectangle of the text screen, characters and attributes, saved
// into one of 19 numbered slots and put back later, at the same place or another.
#pragma once

#include <stdint.h>

#include "integer_arguments.h"

namespace screentools {

// The slot numbers are 1-10, 100, 101, 150, 151, 200, 300, 400, 800 and 1000; any other number
// makes both routines do nothing.
//
// Saves the cells of the rectangle (left, right, top, bottom, 1-based, inclusive) into the slot,
// replacing what it held. Detects the adapter first, so that a colour CGA is copied without snow.
// Fatal errors: "Subscript out of range" for a rectangle with a negative cell count (or more
// than a 16-bit count holds), "Out of memory" when no buffer can be had.
void SaveRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                const int16_t& bottom, const int16_t& slot);

// Lays the slot's cells into the rectangle row by row and empties the slot. A rectangle of the
// same shape puts the block back; another shape is refilled in reading order, and one with more
// cells than were saved gets only the saved cells, the rest staying as it is. A slot that holds
// nothing leaves the screen alone.
void RestoreRegion(const int16_t& left, const int16_t& right, const int16_t& top,
                   const int16_t& bottom, const int16_t& slot);

// The number of a slot that holds no save, the lowest first; 0 when all 19 hold one.
int16_t freeSaveSlot();

// Cell-by-cell copies between the text page of the current video mode and a buffer of cells
// (character low byte, attribute high byte), rows of 160 bytes, top row first, in ascending
// address order. With `waitForRetrace` 1 every cell moves inside a horizontal retrace with
// interrupts off; with 0 the status port is not touched.
void copyRegionFromScreen(const int16_t& top, const int16_t& left, const int16_t& bottom,
                          const int16_t& right, const int16_t& waitForRetrace, uint16_t* cells);
void copyRegionToScreen(const int16_t& top, const int16_t& left, const int16_t& bottom,
                        const int16_t& right, const int16_t& waitForRetrace, const uint16_t* cells);

// The routines above for arguments of other integer types (integer_arguments.h).
template <typename L, typename R, typename T, typename B, typename S,
          IntegerArguments<L, R, T, B, S> = 0>
[[gnu::always_inline]] inline void SaveRegion(const L& left, const R& right, const T& top,
                                              const B& bottom, const S& slot) {
    SaveRegion(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
               narrowArgument(bottom, 4), narrowArgument(slot, 5));
}

template <typename L, typename R, typename T, typename B, typename S,
          IntegerArguments<L, R, T, B, S> = 0>
[[gnu::always_inline]] inline void RestoreRegion(const L& left, const R& right, const T& top,
                                                 const B& bottom, const S& slot) {
    RestoreRegion(narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
                  narrowArgument(bottom, 4), narrowArgument(slot, 5));
}

template <typename T, typename L, typename B, typename R, typename W,
          IntegerArguments<T, L, B, R, W> = 0>
[[gnu::always_inline]] inline void copyRegionFromScreen(const T& top, const L& left,
                                                        const B& bottom, const R& right,
                                                        const W& waitForRetrace, uint16_t* cells) {
    copyRegionFromScreen(narrowArgument(top, 1), narrowArgument(left, 2), narrowArgument(bottom, 3),
                         narrowArgument(right, 4), narrowArgument(waitForRetrace, 5), cells);
}

template <typename T, typename L, typename B, typename R, typename W,
          IntegerArguments<T, L, B, R, W> = 0>
[[gnu::always_inline]] inline void copyRegionToScreen(const T& top, const L& left, const B& bottom,
                                                      const R& right, const W& waitForRetrace,
                                                      const uint16_t* cells) {
    copyRegionToScreen(narrowArgument(top, 1), narrowArgument(left, 2), narrowArgument(bottom, 3),
                       narrowArgument(right, 4), narrowArgument(waitForRetrace, 5), cells);
}

} // namespace screentools
