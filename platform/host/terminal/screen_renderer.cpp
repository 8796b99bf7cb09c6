#include "screen_renderer.h"

#include <algorithm>

#include "cp437.h"

namespace screentools {

namespace {

// PC colour number (0-7) to the ANSI colour index.
const uint8_t kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    uint8_t r, g, b;
};
const Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// A cursor shape parameter for DECSCUSR: blinking block, blinking underline (the PC's cursor
// blinks).
const int kShapeBlock = 1;
const int kShapeUnderline = 3;

bool isBlank(uint8_t character) {
    return character == 0x00 || character == 0x20 || character == 0xFF;
}

std::string csi(const std::string& parameters, char final) {
    return "\x1b[" + parameters + final;
}

// A relative move of n cells: ESC [ C for one, ESC [ n C for more.
std::string relative(int n, char final) {
    return n == 1 ? csi("", final) : csi(std::to_string(n), final);
}

std::string rgbParameters(int selector, uint8_t colour) {
    const Rgb& c = kPalette[colour];
    return std::to_string(selector) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) +
           ";" + std::to_string(c.b);
}

void addParameter(std::string& parameters, const std::string& parameter) {
    if (!parameters.empty()) {
        parameters += ';';
    }
    parameters += parameter;
}

const std::string& shortest(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

} // namespace

bool cursorShapeIsUnderline(uint16_t shape, bool monochrome) {
    const int start = (shape >> 8) & 0x1F;
    const int cellLines = monochrome ? 14 : 8;
    return start >= cellLines / 2;
}

std::string terminalRestoreBytes(int row, int column) {
    return "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[0 q" +
           csi(std::to_string(row) + ";" + std::to_string(column), 'H');
}

ScreenRenderer::ScreenRenderer(ColourDepth depth) : depth_(depth) {}

void ScreenRenderer::setTerminalSize(int rows, int columns) {
    rows_ = rows > 0 ? rows : 25;
    columns_ = columns > 0 ? columns : 80;
    valid_ = false;
}

ScreenRenderer::Look ScreenRenderer::lookOf(uint8_t character, uint8_t attribute) const {
    Look look;
    look.glyph = isBlank(character) ? 0x20 : character;
    if (depth_ == ColourDepth::kMonochrome) {
        // The monochrome adapter: black on black is invisible, black on white is reverse video,
        // foreground 1 is underlined; the intensity bit brightens and bit 7 blinks.
        const uint8_t colours = attribute & 0x77;
        if (colours == 0x00) {
            look.glyph = 0x20;
        } else if (colours == 0x70) {
            look.style.reverse = true;
        } else if ((attribute & 0x07) == 0x01) {
            look.style.underline = true;
        }
        look.style.bold = (attribute & 0x08) != 0;
        look.style.blink = (attribute & 0x80) != 0;
    } else {
        look.style.foreground = attribute & 0x0F;
        look.style.background = (attribute >> 4) & 0x07;
        look.style.blink = (attribute & 0x80) != 0;
    }
    if (look.glyph == 0x20) {
        look.foregroundMatters = false;
        look.style.foreground = 7;
        look.style.bold = false;
        look.style.blink = false;
    }
    return look;
}

ScreenRenderer::Style ScreenRenderer::styleFor(const Look& look, const Pen& pen) const {
    Style style = look.style;
    if (!look.foregroundMatters && pen.styleKnown) {
        // A blank shows only its background (and underline or reverse): keep whatever
        // foreground, intensity and blink the terminal has now.
        style.foreground = pen.style.foreground;
        style.bold = pen.style.bold;
        style.blink = pen.style.blink;
    }
    return style;
}

std::string ScreenRenderer::colourParameter(bool background, uint8_t colour) const {
    if (depth_ == ColourDepth::kTrueColour) {
        return rgbParameters(background ? 48 : 38, colour);
    }
    const int base = background ? 40 : (colour >= 8 ? 90 : 30);
    return std::to_string(base + kAnsiIndex[colour & 7]);
}

std::string ScreenRenderer::styleChange(const Pen& pen, const Style& to) const {
    if (pen.styleKnown && pen.style == to) {
        return "";
    }
    if (depth_ == ColourDepth::kMonochrome) {
        const Style& from = pen.style;
        const bool turnsOff = !pen.styleKnown || (from.bold && !to.bold) ||
                              (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                              (from.blink && !to.blink);
        // Only the plain "on" codes and a reset, which every terminal without colours knows.
        std::string parameters = turnsOff ? "0" : "";
        const bool fresh = turnsOff;
        if (to.bold && (fresh || !from.bold)) {
            addParameter(parameters, "1");
        }
        if (to.underline && (fresh || !from.underline)) {
            addParameter(parameters, "4");
        }
        if (to.blink && (fresh || !from.blink)) {
            addParameter(parameters, "5");
        }
        if (to.reverse && (fresh || !from.reverse)) {
            addParameter(parameters, "7");
        }
        return csi(parameters == "0" ? "" : parameters, 'm');
    }
    std::string parameters;
    if (!pen.styleKnown) {
        parameters = "0;" + colourParameter(false, to.foreground) + ";" +
                     colourParameter(true, to.background) + (to.blink ? ";5" : "");
        return csi(parameters, 'm');
    }
    if (pen.style.foreground != to.foreground) {
        addParameter(parameters, colourParameter(false, to.foreground));
    }
    if (pen.style.background != to.background) {
        addParameter(parameters, colourParameter(true, to.background));
    }
    if (pen.style.blink != to.blink) {
        addParameter(parameters, to.blink ? "5" : "25");
    }
    return csi(parameters, 'm');
}

std::string ScreenRenderer::cursorMove(const Pen& pen, int row, int column) const {
    if (pen.positionKnown && pen.row == row && pen.column == column) {
        return "";
    }
    std::string best;
    if (column == 0) {
        best = row == 0 ? csi("", 'H') : csi(std::to_string(row + 1), 'H');
    } else {
        best = csi(std::to_string(row + 1) + ";" + std::to_string(column + 1), 'H');
    }
    if (!pen.positionKnown) {
        return best;
    }
    const int down = row - pen.row;
    std::string vertical;
    if (down > 0) {
        vertical = relative(down, 'B');
    } else if (down < 0) {
        vertical = relative(-down, 'A');
    }
    // Relative: up or down, then left or right.
    std::string horizontal;
    const int right = column - pen.column;
    if (right > 0) {
        horizontal = relative(right, 'C');
    } else if (right < 0) {
        horizontal =
            shortest(relative(-right, 'D'), std::string(static_cast<size_t>(-right), '\b'));
    }
    best = shortest(best, vertical + horizontal);
    // From column 1: carriage return, then line feeds (a line feed after a carriage return lands
    // in column 1 whether or not the terminal adds one itself) or an upward move.
    std::string fromLeft = "\r";
    if (down > 0) {
        fromLeft += shortest(std::string(static_cast<size_t>(down), '\n'), vertical);
    } else {
        fromLeft += vertical;
    }
    if (column > 0) {
        fromLeft += relative(column, 'C');
    }
    return shortest(best, fromLeft);
}

void ScreenRenderer::drawCell(std::string& out, Pen& pen, int row, int column,
                              const Look& look) const {
    const Style style = styleFor(look, pen);
    out += styleChange(pen, style);
    pen.styleKnown = true;
    pen.style = style;
    out += look.glyph == 0x20 ? std::string(" ") : cp437ToUtf8(look.glyph);
    // Autowrap is off: the last column keeps the cursor.
    pen.row = row;
    pen.column = std::min(column + 1, columns_ - 1);
}

std::string ScreenRenderer::update(const ScreenFrame& frame) {
    std::string out;
    bool full = !valid_;
    if (full) {
        // Autowrap off, so that the last cell of the page never scrolls; then a clean screen.
        out += "\x1b[?7l\x1b[m\x1b[H\x1b[2J";
        pen_ = Pen();
        pen_.positionKnown = true;
        cursorVisible_ = -1;
        cursorShape_ = -1;
        if (depth_ == ColourDepth::kMonochrome) {
            // A cleared monochrome terminal already shows what a normal blank (07h) looks like,
            // so only the other cells need drawing. A colour terminal's own default colours are
            // unknown, so there every cell is drawn.
            shown_.fill(lookOf(0x20, 0x07));
            pen_.styleKnown = true; // ESC [ m: the normal style
            full = false;
        }
    }
    const int rows = std::min(rows_, 25);
    const int columns = std::min(columns_, 80);
    std::array<Look, 2000> looks;
    for (int i = 0; i < 2000; ++i) {
        looks[i] = lookOf(frame.page[i * 2], frame.page[i * 2 + 1]);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int cell = row * 80 + column;
            if (!full && shown_[cell] == looks[cell]) {
                continue;
            }
            // Either move there, or rewrite the few unchanged cells in between.
            Pen moved = pen_;
            std::string viaMove = cursorMove(moved, row, column);
            moved.positionKnown = true;
            drawCell(viaMove, moved, row, column, looks[cell]);
            Pen rewritten = pen_;
            std::string viaRewrite;
            const int gap = column - pen_.column;
            if (!full && pen_.positionKnown && pen_.row == row && gap > 0 && gap <= 8) {
                for (int c = pen_.column; c < column; ++c) {
                    drawCell(viaRewrite, rewritten, row, c, shown_[row * 80 + c]);
                }
                drawCell(viaRewrite, rewritten, row, column, looks[cell]);
            }
            if (!viaRewrite.empty() && viaRewrite.size() < viaMove.size()) {
                out += viaRewrite;
                pen_ = rewritten;
            } else {
                out += viaMove;
                pen_ = moved;
            }
            shown_[cell] = looks[cell];
        }
    }
    if (full) {
        shown_ = looks;
    }
    valid_ = true;

    const bool visible = frame.cursorVisible && frame.cursorRow < rows &&
                         frame.cursorColumn < columns && frame.cursorRow >= 0 &&
                         frame.cursorColumn >= 0;
    if (visible) {
        const int shape = frame.cursorUnderline ? kShapeUnderline : kShapeBlock;
        if (cursorShape_ != shape) {
            out += csi(std::to_string(shape) + " ", 'q');
            cursorShape_ = shape;
        }
        out += cursorMove(pen_, frame.cursorRow, frame.cursorColumn);
        pen_.positionKnown = true;
        pen_.row = frame.cursorRow;
        pen_.column = frame.cursorColumn;
        if (cursorVisible_ != 1) {
            out += "\x1b[?25h";
            cursorVisible_ = 1;
        }
    } else if (cursorVisible_ != 0) {
        out += "\x1b[?25l";
        cursorVisible_ = 0;
    }
    return out;
}

} // namespace screentools
