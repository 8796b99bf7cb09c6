// Turns the PC's 80x25 text page into the bytes that bring a real terminal up to date: code page
// 437 glyphs as UTF-8, the PC's colours (or the monochrome adapter's attributes), the cursor.
// What the terminal shows is the reference: only cells that look different from it are sent,
// runs of blanks are erased (whole screen, to the line end, or a number of cells) where the
// terminal can, with the cheapest cursor moves and attribute changes; an unchanged screen costs
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "line_graphics.h"
#include "pc_screen.h"
#include "screen_frame.h"
#include "terminal_features.h"

namespace screentools {

class ScreenRenderer {
  public:
    explicit ScreenRenderer(ColourDepth depth, TerminalFeatures features = TerminalFeatures());

    // The terminal's size; what lies outside it is not drawn. Forces a full repaint.
    void setTerminalSize(int rows, int columns);
    int terminalRows() const { return rows_; }
    int terminalColumns() const { return columns_; }
    // Forgets what the terminal shows, so that the next update repaints everything.
    void invalidate() { valid_ = false; }

    // The bytes that make the terminal show the frame; empty when it already does.
    std::string update(const ScreenFrame& frame);
    // The last update: the frame's cells, then the terminal given back with nothing repeated
    // that it already has: the cursor at row, column (1-based) and shown in its default shape,
    // attributes off, autowrap on and the alternate character set off (each only where this
    // renderer changed it).
    std::string finish(const ScreenFrame& frame, int row, int column);

    // How a cell looks: its glyph and the attributes that matter for it. Attributes that make
    // no difference (the foreground of a blank) hold fixed values so that equal looks compare
    // equal. Both are plain bytes without constructors: the renderer's screens of 2,000 looks
    // cost nothing until they are drawn. The attributes share a byte, whose spare bits are
    // named too (and always zero), so that every bit of a look is defined and looks compare
    // as words.
    struct Style {
        uint8_t foreground; // PC colour number
        uint8_t background; // kTerminalDefault: the terminal's own, as erasing leaves it
        bool bold : 1;
        bool underline : 1;
        bool reverse : 1;
        bool blink : 1;
        uint8_t spare : 4;
        bool operator==(const Style&) const = default;
    };
    // Light grey on black, no attribute: what a terminal starts with.
    static constexpr Style kNormalStyle{7, 0, false, false, false, false, 0};
    // Four bytes, so that the screens the renderer keeps take 8 KB each.
    struct Look {
        uint8_t glyph; // code page 437; every blank is 0x20
        Style style;
        // A blank shows only its background (and underline or reverse): its colour, bold and
        // blink are free.
        bool foregroundMatters() const { return glyph != 0x20; }
        // Compared as one word: the renderer compares every cell of every update.
        bool operator==(const Look& other) const {
            uint32_t a = 0, b = 0;
            std::memcpy(&a, this, sizeof(Look));
            std::memcpy(&b, &other, sizeof(Look));
            return a == b;
        }
    };
    static constexpr Look kBlankLook{0x20, kNormalStyle};
    static_assert(sizeof(Look) == 4, "a look is 4 bytes without padding");
    static_assert(offsetof(Look, glyph) == 0, "the glyph is a look's first byte");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "lookOf takes the glyph as the low byte");
    // As one word: the table's look with the character put in, where it shows one (every cell
    // of every frame passes here). The glyph is the word's low byte on the little-endian hosts.
    Look lookOf(uint8_t character, uint8_t attribute) const {
        uint32_t bits;
        std::memcpy(&bits,
                    isBlankGlyph(character) ? &blankLooks_[attribute] : &textLooks_[attribute],
                    sizeof bits);
        if ((bits & 0xFF) != 0x20) {
            bits = (bits & ~uint32_t{0xFF}) | character;
        }
        Look look;
        std::memcpy(&look, &bits, sizeof look);
        return look;
    }
    static const uint8_t kTerminalDefault = 0xFF;

  private:
    // What the renderer knows of the terminal's current attributes and cursor position.
    struct Pen {
        bool styleKnown = false;
        Style style = kNormalStyle;
        bool positionKnown = false;
        int row = 0, column = 0;  // 0-based
        bool autowrapOff = false; // turned off by this renderer (before a last-column cell)
        int alternate = -1;       // the alternate character set is on (1), off (0), unknown (-1)
    };

    using Looks = std::array<Look, kScreenCells>;
    // One way of bringing the terminal up to date: its bytes and the state they leave. The
    // cells are worked on where they lie, in one of the renderer's screens.
    struct Plan {
        std::string bytes;
        Pen pen;
        Looks& shown;
    };

    static bool isBlankGlyph(uint8_t character) {
        return character == 0x00 || character == 0x20 || character == 0xFF;
    }
    Look computeLook(uint8_t character, uint8_t attribute) const;
    Style styleFor(const Look& look, const Pen& pen) const;
    std::string colourParameter(bool background, uint8_t colour) const;
    std::string styleChange(const Pen& pen, const Style& to) const;
    // One step of a relative move: `count` cells as a CSI sequence ending in `final` (ESC [ C
    // for one, ESC [ n C for more), or `count` of the control character `final`.
    struct Step {
        int count = 0;
        char final = 0;
        bool repeated = false;
        size_t size() const;
        void appendTo(std::string& out) const;
    };
    // The shortest way to the cell: absolute (the row or column left out where it is the
    // first), or a carriage return, a vertical and a horizontal step; its size is known
    // before any byte of it is made.
    struct Move {
        bool absolute = false;
        int row = 0, column = 0;
        bool carriageReturn = false;
        Step vertical, horizontal;
        size_t size = 0;
    };
    Move chooseMove(const Pen& pen, int row, int column) const;
    static void appendMove(std::string& out, const Move& move);
    // Appends the shortest move from where `pen` stands to the cell.
    void moveTo(std::string& out, const Pen& pen, int row, int column) const;
    void drawCell(std::string& out, Pen& pen, int row, int column, const Look& look) const;
    // Erasing: whether it can leave this look, and the style the terminal needs for it.
    bool erasesTo(const Look& look) const {
        if (look.glyph != 0x20 || look.style.underline || look.style.reverse) {
            return false;
        }
        // Without background colour erase, erased cells take the terminal's own background,
        // which only the monochrome normal blank shows.
        return depth_ == ColourDepth::kMonochrome || features_.backColourErase ||
               look.style.background == kTerminalDefault;
    }
    Style eraseStyle(const Look& look, const Pen& pen) const;
    Look erasedLook(const Style& penStyle) const;
    void setStyle(std::string& out, Pen& pen, const Style& style) const;
    // The changed cells of a row from column `from` up to `to`, drawn or erased.
    // Stops, answering false, once the plan holds more than `limit` bytes.
    bool drawSpan(Plan& plan, const Looks& wanted, int row, int from, int to,
                  size_t limit = SIZE_MAX) const;
    // One changed cell: a move to it, or a rewrite of the few unchanged cells before it.
    void drawStep(std::string& out, Pen& pen, const Looks& shown, int row, int column,
                  const Look& look) const;
    // False, the plan left unfinished, where the row would take it past `limit` bytes.
    bool drawRow(Plan& plan, const Looks& wanted, int row, size_t limit = SIZE_MAX) const;
    void drawChanges(Plan& plan, const Looks& wanted) const;
    // The screen cleared, then drawn, in `cells`; `homeFirst` takes the clear as it is (its
    // home included), otherwise only its erase and the cursor stays where it was. Either way
    // the cells end the same: drawing leaves every cell within the terminal as wanted, and
    // those outside it as the clear left them.
    Plan clearedPlan(const Pen& from, const Looks& wanted, bool homeFirst, Looks& cells) const;
    Plan shortestClearedPlan(const Pen& from, const Looks& wanted, Looks& cells) const;
    // Brings the cells up to date (the cursor aside).
    void drawFrame(const ScreenFrame& frame, std::string& out);

    ColourDepth depth_;
    TerminalFeatures features_;
    GlyphForms glyphs_;
    bool alternateUsed_ = false; // some glyph goes in the alternate character set
    // The look of a blank and of a glyph (its character aside) for each attribute.
    std::array<Look, 256> blankLooks_, textLooks_;
    int rows_ = kScreenRows, columns_ = kScreenColumns;
    bool valid_ = false;
    // What the terminal shows; the first frame clears it whole.
    Looks shown_;
    // The looks that a frame wants, made anew for each (kept to spare a fresh array each time).
    Looks wanted_;
    // Where a cleared screen is planned beside the changes to what is shown: made at the first
    // such choice, which most runs reach only after their first frame, if at all.
    std::unique_ptr<Looks> cleared_;
    Pen pen_;
    // The frame the last update brought the terminal to, while it is the last thing sent: the
    // same frame again needs nothing.
    ScreenFrame lastFrame_;
    bool lastFrameShown_ = false;
    int cursorVisible_ = -1; // -1 unknown
    int cursorShape_ = -1;   // DECSCUSR parameter sent last, -1 unknown
};

} // namespace screentools
