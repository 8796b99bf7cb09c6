// The renderer's cursor moves: the shortest way from where the terminal's cursor stands to a
// cell, absolute or by relative steps, its size known before any byte of it is made.
#include "screen_renderer.h"

#include <charconv>

namespace screentools {

namespace {

size_t decimalDigits(int n) {
    size_t digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

void appendDecimal(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

} // namespace

size_t ScreenRenderer::Step::size() const {
    if (count == 0) {
        return 0;
    }
    return repeated ? static_cast<size_t>(count) : (count == 1 ? 3 : 3 + decimalDigits(count));
}

void ScreenRenderer::Step::appendTo(std::string& out) const {
    if (count == 0) {
        return;
    }
    if (repeated) {
        out.append(static_cast<size_t>(count), final);
        return;
    }
    out += "\x1b[";
    if (count != 1) {
        appendDecimal(out, count);
    }
    out += final;
}

ScreenRenderer::Move ScreenRenderer::chooseMove(const Pen& pen, int row, int column) const {
    if (pen.positionKnown && pen.row == row && pen.column == column) {
        return {};
    }
    // Absolute, with the row or column left out where it is the first (an omitted parameter
    // is 1).
    Move best;
    best.absolute = true;
    best.row = row;
    best.column = column;
    const size_t rowDigits = row == 0 ? 0 : decimalDigits(row + 1);
    best.size = column == 0 ? 3 + rowDigits : 4 + rowDigits + decimalDigits(column + 1);
    if (!pen.positionKnown) {
        return best;
    }
    // Relative: up or down, then left or right; of two forms of one step, the first unless the
    // second is shorter.
    const int down = row - pen.row;
    Step vertical;
    if (down > 0) {
        vertical = {down, 'B', false};
        if (features_.newlineKeepsColumn && static_cast<size_t>(down) < vertical.size()) {
            vertical = {down, '\n', true};
        }
    } else if (down < 0) {
        vertical = {-down, 'A', false};
    }
    Step horizontal;
    const int right = column - pen.column;
    if (right > 0) {
        horizontal = {right, 'C', false};
    } else if (right < 0) {
        horizontal = {-right, 'D', false};
        if (static_cast<size_t>(-right) < horizontal.size()) {
            horizontal = {-right, '\b', true};
        }
    }
    Move relative;
    relative.vertical = vertical;
    relative.horizontal = horizontal;
    relative.size = vertical.size() + horizontal.size();
    if (relative.size < best.size) {
        best = relative;
    }
    // From column 1: carriage return, then line feeds (a line feed after a carriage return lands
    // in column 1 whether or not the terminal adds one itself) or an upward move.
    Move fromLeft;
    fromLeft.carriageReturn = !(pen.column == 0 && down > 0);
    fromLeft.vertical = vertical;
    if (down > 0 && vertical.size() >= static_cast<size_t>(down)) {
        fromLeft.vertical = {down, '\n', true};
    }
    if (column > 0) {
        fromLeft.horizontal = {column, 'C', false};
    }
    fromLeft.size =
        (fromLeft.carriageReturn ? 1 : 0) + fromLeft.vertical.size() + fromLeft.horizontal.size();
    return fromLeft.size < best.size ? fromLeft : best;
}

void ScreenRenderer::appendMove(std::string& out, const Move& move) {
    if (move.absolute) {
        out += "\x1b[";
        if (move.row != 0) {
            appendDecimal(out, move.row + 1);
        }
        if (move.column != 0) {
            out += ';';
            appendDecimal(out, move.column + 1);
        }
        out += 'H';
        return;
    }
    if (move.carriageReturn) {
        out += '\r';
    }
    move.vertical.appendTo(out);
    move.horizontal.appendTo(out);
}

void ScreenRenderer::moveTo(std::string& out, const Pen& pen, int row, int column) const {
    appendMove(out, chooseMove(pen, row, column));
}

} // namespace screentools
