// Turns the PC's 80x25 text page into the bytes that bring a real terminal up to date: code page
// 437 glyphs as UTF-8, the PC's colours (or the monochrome adapter's attributes), the cursor.
// Only cells that look different from what the terminal already shows are sent, with the
// cheapest cursor moves and attribute changes; an unchanged screen costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace screentools {

enum class ColourDepth {
    kMonochrome, // no colours: normal, bold, underline, reverse, blink
    kAnsi16,     // the 16 ANSI colours (30-37, 90-97 and 40-47)
    kTrueColour, // the exact PC palette as 24-bit colour
};

// What the screen shows at one moment.
struct ScreenFrame {
    std::array<uint8_t, 4000> page{}; // character, attribute per cell, row by row
    bool cursorVisible = false;
    int cursorRow = 0;    // 0-based
    int cursorColumn = 0; // 0-based
    bool cursorUnderline = true;
};

// A cursor shape (start line high byte, end line low byte) that starts in the lower half of the
// character cell shows as an underline, any other as a block.
bool cursorShapeIsUnderline(uint16_t shape, bool monochrome);

// Bytes that give the terminal back: attributes off, autowrap on, cursor visible in its default
// shape, at row, column (1-based). Starts with CAN so that an escape sequence cut short by a
// signal ends before them.
std::string terminalRestoreBytes(int row, int column);

class ScreenRenderer {
  public:
    explicit ScreenRenderer(ColourDepth depth);

    // The terminal's size; what lies outside it is not drawn. Forces a full repaint.
    void setTerminalSize(int rows, int columns);
    int terminalRows() const { return rows_; }
    int terminalColumns() const { return columns_; }
    // Forgets what the terminal shows, so that the next update repaints everything.
    void invalidate() { valid_ = false; }

    // The bytes that make the terminal show the frame; empty when it already does.
    std::string update(const ScreenFrame& frame);

    // How a cell looks: its glyph and the attributes that matter for it. Attributes that make
    // no difference (the foreground of a blank) hold fixed values so that equal looks compare
    // equal.
    struct Style {
        uint8_t foreground = 7; // PC colour number
        uint8_t background = 0;
        bool bold = false, underline = false, reverse = false, blink = false;
        bool operator==(const Style&) const = default;
    };
    struct Look {
        uint8_t glyph = 0x20; // code page 437; every blank is 0x20
        Style style;
        bool foregroundMatters = true; // false for blanks: colour, bold and blink are free
        bool operator==(const Look&) const = default;
    };
    Look lookOf(uint8_t character, uint8_t attribute) const;

  private:
    // What the renderer knows of the terminal's current attributes and cursor position.
    struct Pen {
        bool styleKnown = false;
        Style style;
        bool positionKnown = false;
        int row = 0, column = 0; // 0-based
    };

    Style styleFor(const Look& look, const Pen& pen) const;
    std::string colourParameter(bool background, uint8_t colour) const;
    std::string styleChange(const Pen& pen, const Style& to) const;
    std::string cursorMove(const Pen& pen, int row, int column) const;
    void drawCell(std::string& out, Pen& pen, int row, int column, const Look& look) const;

    ColourDepth depth_;
    int rows_ = 25, columns_ = 80;
    bool valid_ = false;
    std::array<Look, 2000> shown_{};
    Pen pen_;
    int cursorVisible_ = -1; // -1 unknown
    int cursorShape_ = -1;   // DECSCUSR parameter sent last, -1 unknown
};

} // namespace screentools
