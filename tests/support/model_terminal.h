// A small terminal for tests: it takes the sequences the renderer sends and keeps the cells,
// the pen, the cursor and the modes (the character sets among them) they leave, so that a test can
// check what the screen shows rather than the bytes alone. A sequence it does not know, or a move
// that the renderer should never make (relative while a wrap is pending, a scroll), fails the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// feed splits the bytes into control characters, escape sequences and glyphs; control and print
// then change the cells, cursor and modes that the accessors report. Rows and columns count from 0
// here but from 1 in the sequences. Nothing of a partial sequence is kept between calls, so each
// call to feed needs whole ones.
class ModelTerminal {
  public:
    struct Cell {
        // A string, since one UTF-8 character can take several bytes and a line-drawing glyph gets
        // a prefix.
        std::string glyph = " ";
        int foreground = -1, background = -1; // -1 the default, 0-15 ANSI, 256 + palette index
        bool bold = false, underline = false, blink = false, reverse = false;
    };

    ModelTerminal(int rows, int columns, bool backColourErase)
        : rows_(rows), columns_(columns), backColourErase_(backColourErase),
          cells_(static_cast<size_t>(rows * columns)) {
        // Whatever the shell left there.
        for (Cell& cell : cells_) {
            // Differs from a blank, so a cell the renderer never drew or erased can be told apart.
            cell.glyph = "?";
        }
    }

    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t end = i + 2;
                // The first letter ends the sequence: for ESC [ 12;40H the parameters are "12;40"
                // and the final character is H.
                while (end < bytes.size() &&
                       !std::isalpha(static_cast<unsigned char>(bytes[end]))) {
                    ++end;
                }
                ASSERT_LT(end, bytes.size()) << "a sequence cut short";
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (c == '\r') {
                column_ = 0;
                pendingWrap_ = false;
                ++i;
            } else if (c == '\n') {
                EXPECT_FALSE(pendingWrap_) << "a relative move while a wrap is pending";
                // The column stays as it is, and on the last row the cursor does not move.
                row_ = std::min(row_ + 1, rows_ - 1);
                ++i;
            } else if (c == '\b') {
                EXPECT_FALSE(pendingWrap_) << "a relative move while a wrap is pending";
                column_ = std::max(column_ - 1, 0);
                ++i;
            } else if (c == 0x18) {
                // CAN is accepted and changes nothing.
                ++i;
            } else if (c == 0x1b && i + 2 < bytes.size() &&
                       (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
                // Which character set G0 or G1 is: the line-drawing one ('0') or ASCII.
                (bytes[i + 1] == '(' ? g0LineDrawing_ : g1LineDrawing_) = bytes[i + 2] == '0';
                i += 3;
            } else if (c == 0x0e || c == 0x0f) {
                shiftedOut_ = c == 0x0e; // SO: G1 from now on; SI: G0 again
                ++i;
            } else {
                ASSERT_GE(c, 0x20) << "an unexpected control character";
                ASSERT_TRUE(utf8_ || c < 0x80) << "a byte of UTF-8 on a terminal without it";
                // The lead byte gives the length of the character: E2h, for example, starts one of
                // three bytes.
                const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                // A line-drawing glyph shows as "alternate" and the character that names it.
                print((lineDrawing() && c >= 0x5f && c <= 0x7e ? "alternate " : "") +
                      bytes.substr(i, length));
                i += length;
            }
        }
    }

    const Cell& at(int row, int column) const {
        return cells_[static_cast<size_t>(row * columns_ + column)];
    }
    bool autowrap() const { return autowrap_; }
    // A terminal that does not take UTF-8 fails the test at any byte above ASCII.
    void setUtf8(bool utf8) { utf8_ = utf8; }
    // Whether characters now go in the line-drawing set.
    bool lineDrawing() const { return shiftedOut_ ? g1LineDrawing_ : g0LineDrawing_; }
    // A glyph went into the last column while autowrap was on.
    bool wroteLastColumnWithAutowrap() const { return lastColumnWithAutowrap_; }
    bool cursorVisible() const { return cursorVisible_; }
    int row() const { return row_; }
    int column() const { return column_; }

  private:
    std::vector<int> numbers(const std::string& parameters) const {
        std::vector<int> result;
        std::string digits;
        // The added semicolon closes the last number. An empty one counts as 0, so the result has
        // at least one element and n[0] can be read freely. Other characters are dropped: "?25"
        // gives 25.
        for (char c : parameters + ";") {
            if (c == ';') {
                result.push_back(digits.empty() ? 0 : std::stoi(digits));
                digits.clear();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                digits += c;
            }
        }
        return result;
    }

    Cell erased() const {
        Cell cell;
        // With back colour erase a cleared cell takes the pen's background, otherwise the default
        // one; bold, underline and the rest are not taken over.
        cell.background = backColourErase_ ? pen_.background : -1;
        return cell;
    }

    void control(const std::string& parameters, char final) {
        const std::vector<int> n = numbers(parameters);
        // A count left out or given as 0 means 1.
        const int count = std::max(n[0], 1);
        const bool relative = final >= 'A' && final <= 'D';
        if (relative) {
            EXPECT_FALSE(pendingWrap_) << "a relative move while a wrap is pending";
        }
        // These three leave a pending wrap standing; any other final letter cancels it.
        if (final != 'm' && final != 'q' && final != 'X') {
            pendingWrap_ = false;
        }
        if (final == 'H') {
            // "5;10" goes to row 4, column 9 as counted here; without parameters the cursor goes
            // to the top left.
            row_ = std::max(n[0], 1) - 1;
            column_ = (n.size() > 1 ? std::max(n[1], 1) : 1) - 1;
        } else if (final == 'A') {
            row_ = std::max(row_ - count, 0);
        } else if (final == 'B') {
            row_ = std::min(row_ + count, rows_ - 1);
        } else if (final == 'C') {
            column_ = std::min(column_ + count, columns_ - 1);
        } else if (final == 'D') {
            column_ = std::max(column_ - count, 0);
        } else if (final == 'J') {
            // 2 clears the whole screen, anything else clears from the cursor to the end. The
            // cursor stays where it is.
            const int from = n[0] == 2 ? 0 : row_ * columns_ + column_;
            std::fill(cells_.begin() + from, cells_.end(), erased());
        } else if (final == 'K') {
            std::fill(cells_.begin() + row_ * columns_ + column_,
                      cells_.begin() + (row_ + 1) * columns_, erased());
        } else if (final == 'X') {
            // Cut off at the end of the row: 5 cells from column 78 of 80 erase only 78 and 79,
            // not the start of the next row.
            const int last = std::min(column_ + count, columns_);
            std::fill(cells_.begin() + row_ * columns_ + column_,
                      cells_.begin() + row_ * columns_ + last, erased());
        } else if (final == 'h' || final == 'l') {
            // One sequence may name several modes; those other than 7 and 25 are ignored.
            for (int mode : n) {
                if (mode == 7) {
                    autowrap_ = final == 'h';
                } else if (mode == 25) {
                    cursorVisible_ = final == 'h';
                }
            }
        } else if (final == 'm') {
            selectGraphicRendition(n);
        }
    }

    void selectGraphicRendition(const std::vector<int>& n) {
        for (size_t i = 0; i < n.size(); ++i) {
            const int p = n[i];
            if (p == 0) {
                pen_ = Cell();
            } else if (p == 1) {
                pen_.bold = true;
            } else if (p == 4) {
                pen_.underline = true;
            } else if (p == 5) {
                pen_.blink = true;
            } else if (p == 7) {
                pen_.reverse = true;
            } else if (p == 25) {
                pen_.blink = false;
            } else if (p >= 30 && p <= 37) {
                pen_.foreground = p - 30;
            } else if (p >= 90 && p <= 97) {
                // The bright colours follow the eight normal ones: 94 gives 12.
                pen_.foreground = p - 90 + 8;
            } else if (p >= 40 && p <= 47) {
                pen_.background = p - 40;
            } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
                // Direct colour takes five numbers, 38 or 48, 2, red, green, blue. Adding 256
                // keeps the result clear of -1 to 15: 38;2;0;0;170 gives 426.
                const int rgb = n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4];
                (p == 38 ? pen_.foreground : pen_.background) = 256 + rgb;
                // Steps over the four numbers used here; the loop's own step passes the 38 or 48.
                i += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR " << p;
            }
        }
    }

    void print(const std::string& glyph) {
        // The wrap put off by the last glyph happens now, before this one is placed.
        if (pendingWrap_) {
            pendingWrap_ = false;
            column_ = 0;
            ASSERT_LT(row_ + 1, rows_) << "the screen would scroll";
            ++row_;
        }
        Cell cell = pen_;
        cell.glyph = glyph;
        // Once set it stays set, so a test can ask after the whole run.
        lastColumnWithAutowrap_ |= autowrap_ && column_ == columns_ - 1;
        cells_[static_cast<size_t>(row_ * columns_ + column_)] = cell;
        // In the last column the cursor does not advance; with autowrap off the next glyph
        // overwrites the same cell.
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (autowrap_) {
            pendingWrap_ = true;
        }
    }

    int rows_, columns_;
    bool backColourErase_;
    std::vector<Cell> cells_;
    Cell pen_;
    int row_ = 0, column_ = 0;
    // Set after a glyph fills the last column with autowrap on. column_ still names that column,
    // which is why relative moves are refused meanwhile.
    bool pendingWrap_ = false;
    bool autowrap_ = true;
    bool lastColumnWithAutowrap_ = false;
    bool cursorVisible_ = true;
    bool utf8_ = true;
    bool g0LineDrawing_ = false, g1LineDrawing_ = false, shiftedOut_ = false;
};
