// Places and rectangles of the text screen as values: a position (row, column), a size (columns,
// rows) and a rectangle with named sides, all counted from 1 as every routine counts them.
#pragma once

#include <stdint.h>

#include "integer_arguments.h"
#include "pc_screen.h"

namespace screentools {

// Braces take 16-bit constants (`Position{8, 20}`); the factories below take variables of any
// integer type, "Overflow" for a value beyond 16 bits (integer_arguments.h).
struct Position {
    int16_t row;
    int16_t column;

    template <typename R, typename C, IntegerArguments<R, C> = 0>
    static constexpr Position of(R row, C column) {
        return Position{narrowArgument(row, 1), narrowArgument(column, 2)};
    }
};

struct Size {
    int16_t columns;
    int16_t rows;

    template <typename C, typename R, IntegerArguments<C, R> = 0>
    static constexpr Size of(C columns, R rows) {
        return Size{narrowArgument(columns, 1), narrowArgument(rows, 2)};
    }
};

// The rectangle from column `left` to `right` and row `top` to `bottom`, inclusive: the order
// in which the toolkit's routines take them. An aggregate: in C++20 `Rect{.left = 20, .right = 60,
// .top = 8, .bottom = 14}` names each side.
struct Rect {
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;

    // From its sides as variables of any integer type.
    template <typename L, typename R, typename T, typename B, IntegerArguments<L, R, T, B> = 0>
    static constexpr Rect sides(L left, R right, T top, B bottom) {
        return Rect{narrowArgument(left, 1), narrowArgument(right, 2), narrowArgument(top, 3),
                    narrowArgument(bottom, 4)};
    }
    // The rectangle of `size` whose top left cell is `topLeft`.
    static constexpr Rect at(Position topLeft, Size size) {
        return Rect{topLeft.column, static_cast<int16_t>(topLeft.column + size.columns - 1),
                    topLeft.row, static_cast<int16_t>(topLeft.row + size.rows - 1)};
    }
    // The whole 80x25 screen.
    static constexpr Rect screen() { return Rect{1, kScreenColumns, 1, kScreenRows}; }

    constexpr int16_t width() const { return static_cast<int16_t>(right - left + 1); }
    constexpr int16_t height() const { return static_cast<int16_t>(bottom - top + 1); }
    constexpr Size size() const { return Size{width(), height()}; }
    constexpr Position topLeft() const { return Position{top, left}; }
    // No cell at all (a side before its opposite).
    constexpr bool empty() const { return right < left || bottom < top; }
    constexpr bool contains(Position place) const {
        return place.row >= top && place.row <= bottom && place.column >= left &&
               place.column <= right;
    }
    constexpr bool contains(const Rect& other) const {
        return other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }
    // `margin` cells in from every side (the inside of an outline for 1).
    constexpr Rect inset(int16_t margin) const {
        return Rect{static_cast<int16_t>(left + margin), static_cast<int16_t>(right - margin),
                    static_cast<int16_t>(top + margin), static_cast<int16_t>(bottom - margin)};
    }
    // Moved by `rows` down and `columns` right.
    constexpr Rect moved(int16_t rows, int16_t columns) const {
        return Rect{static_cast<int16_t>(left + columns), static_cast<int16_t>(right + columns),
                    static_cast<int16_t>(top + rows), static_cast<int16_t>(bottom + rows)};
    }
    // With the drop shadow that OpenWindow draws: two columns further right, one row further down.
    constexpr Rect withShadow() const {
        return Rect{left, static_cast<int16_t>(right + 2), top, static_cast<int16_t>(bottom + 1)};
    }

    constexpr bool operator==(const Rect& other) const {
        return left == other.left && right == other.right && top == other.top &&
               bottom == other.bottom;
    }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }
};

// The whole screen, for a reference to it.
inline constexpr Rect kWholeScreen = Rect::screen();

} // namespace screentools
