#include "screen_renderer.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "pc_screen.h"

namespace screentools {

namespace {

// The parts of the usual clear: the cursor home, then the whole screen erased.
const std::string kHome = "\x1b[H";
const std::string kEraseAll = "\x1b[2J";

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

std::string csi(const std::string& parameters, char final) {
    return "\x1b[" + parameters + final;
}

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

} // namespace

std::string withParameter(const std::string& capability, int value) {
    static const std::string kNumber = "%p1%d";
    const size_t at = capability.find(kNumber);
    if (at == std::string::npos) {
        return {};
    }
    const std::string before = capability.substr(0, at);
    const std::string after = capability.substr(at + kNumber.size());
    if (before.find('%') != std::string::npos || after.find('%') != std::string::npos) {
        return {}; // a form this renderer does not expand
    }
    return before + std::to_string(value) + after;
}

bool cursorShapeIsUnderline(uint16_t shape, bool monochrome) {
    const int start = (shape >> 8) & 0x1F;
    const int cellLines = monochrome ? 14 : 8;
    return start >= cellLines / 2;
}

namespace {

// The cursor moved to row, column (0-based) with an absolute move: CSI H, or the terminal's own
// cursor address (rows past those it was expanded for go to the last of them).
std::string cursorAddress(const TerminalFeatures& features, int row, int column) {
    if (features.own != nullptr) {
        row = std::clamp(row, 0, OwnControls::kRows - 1);
        column = std::clamp(column, 0, kScreenColumns - 1);
        return features.own->cursorAddress[static_cast<size_t>(row * kScreenColumns + column)];
    }
    return csi(std::to_string(row + 1) + ";" + std::to_string(column + 1), 'H');
}

} // namespace

std::string terminalRestoreBytes(const TerminalFeatures& features, int row, int column) {
    // CAN ends an ANSI escape sequence cut short by a signal; a terminal of its own forms gets
    // only its own strings.
    std::string bytes = features.own != nullptr ? features.own->exitAttributes : "\x18\x1b[0m";
    if (!features.autowrapOff.empty()) {
        bytes += features.autowrapOn;
    }
    bytes += features.cursorShow;
    if (!features.cursorShape.empty()) {
        bytes += features.cursorShapeReset;
    }
    if (!features.utf8) {
        bytes += features.exitAlternate;
    }
    return bytes + cursorAddress(features, row - 1, column - 1);
}

std::string terminalSuspendBytes(const TerminalFeatures& features, int rows) {
    if (rows > kScreenRows || features.clearScreen.empty()) {
        return terminalRestoreBytes(features, std::min(rows, kScreenRows + 1), 1);
    }
    return terminalRestoreBytes(features, 1, 1) + features.clearScreen;
}

ScreenRenderer::ScreenRenderer(ColourDepth depth, TerminalFeatures features)
    : depth_(depth), features_(std::move(features)) {
    const bool alternateSet = !features_.enterAlternate.empty() && !features_.exitAlternate.empty();
    glyphs_ = features_.utf8 ? utf8GlyphForms()
                             : glyphFormsWithoutUtf8(alternateSet ? features_.alternateCharacters
                                                                  : std::string());
    for (const GlyphForm& glyph : glyphs_) {
        alternateUsed_ = alternateUsed_ || glyph.alternate;
    }
    own_ = features_.own.get();
    exitAttributes_ = own_ != nullptr ? own_->exitAttributes : "\x1b[m";
    // Erasing a number of cells only where every count has its string.
    for (int count = 0; count <= kScreenColumns; ++count) {
        eraseStrings_[static_cast<size_t>(count)] =
            own_ != nullptr ? own_->eraseCharacters[static_cast<size_t>(count)]
                            : withParameter(features_.eraseCharacters, count);
        eraseUsable_ = eraseUsable_ && (count == 0 || !eraseStrings_[count].empty());
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        blankLooks_[attribute] = computeLook(0x20, static_cast<uint8_t>(attribute));
        textLooks_[attribute] = computeLook('A', static_cast<uint8_t>(attribute));
    }
}

void ScreenRenderer::setTerminalSize(int rows, int columns) {
    rows_ = rows > 0 ? rows : kScreenRows;
    columns_ = columns > 0 ? columns : kScreenColumns;
    valid_ = false;
}

ScreenRenderer::Look ScreenRenderer::computeLook(uint8_t character, uint8_t attribute) const {
    Look look = kBlankLook;
    look.glyph = isBlankGlyph(character) ? 0x20 : character;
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
    if ((depth_ == ColourDepth::kAnsi16 ||
         (own_ != nullptr && depth_ != ColourDepth::kMonochrome)) &&
        look.style.foreground >= 8 && !features_.brightColours) {
        look.style.bold = true; // the bright colours are the normal ones in bold
    }
    // What the terminal lacks is not sent: the cell shows without it.
    look.style.bold = look.style.bold && features_.bold;
    look.style.underline = look.style.underline && features_.underline;
    look.style.blink = look.style.blink && features_.blink;
    look.style.reverse = look.style.reverse && features_.reverse;
    if (look.glyph == 0x20) {
        look.style.foreground = 7;
        look.style.bold = false;
        look.style.blink = false;
    }
    return look;
}

ScreenRenderer::Style ScreenRenderer::styleFor(const Look& look, const Pen& pen) const {
    Style style = look.style;
    if (!look.foregroundMatters() && pen.styleKnown) {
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
    const int base = background ? 40 : (colour >= 8 && features_.brightColours ? 90 : 30);
    return std::to_string(base + kAnsiIndex[colour & 7]);
}

std::string ScreenRenderer::styleChange(const Pen& pen, const Style& to) const {
    if (pen.styleKnown && pen.style == to) {
        return "";
    }
    const Style& from = pen.style;
    // Only a reset turns an attribute off: the terminals' entries have no other way.
    const bool fresh = !pen.styleKnown || (from.bold && !to.bold) ||
                       (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                       (from.blink && !to.blink);
    const bool colours = depth_ != ColourDepth::kMonochrome;
    if (own_ != nullptr) {
        std::string out = fresh ? own_->exitAttributes : std::string();
        const struct {
            bool wanted, had;
            const std::string& enter;
        } attributes[] = {
            {to.bold, from.bold, own_->bold},
            {to.underline, from.underline, own_->underline},
            {to.blink, from.blink, own_->blink},
            {to.reverse, from.reverse, own_->reverse},
        };
        for (const auto& attribute : attributes) {
            if (attribute.wanted && (fresh || !attribute.had)) {
                out += attribute.enter;
            }
        }
        if (colours && (fresh || from.foreground != to.foreground)) {
            out += own_->foreground[to.foreground & 0x0F];
        }
        if (colours && to.background != kTerminalDefault &&
            (fresh || from.background != to.background)) {
            out += own_->background[to.background & 0x07];
        }
        return out;
    }
    std::string parameters = fresh ? "0" : "";
    if (colours && (fresh || from.foreground != to.foreground)) {
        addParameter(parameters, colourParameter(false, to.foreground));
    }
    if (colours && (fresh || from.background != to.background)) {
        addParameter(parameters, colourParameter(true, to.background));
    }
    const struct {
        bool wanted, had;
        const char* code;
    } attributes[] = {
        {to.bold, from.bold, "1"},
        {to.underline, from.underline, "4"},
        {to.blink, from.blink, "5"},
        {to.reverse, from.reverse, "7"},
    };
    for (const auto& attribute : attributes) {
        if (attribute.wanted && (fresh || !attribute.had)) {
            addParameter(parameters, attribute.code);
        }
    }
    return csi(parameters == "0" ? "" : parameters, 'm');
}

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
    // is 1), or the terminal's own cursor address.
    Move best;
    best.absolute = true;
    best.row = row;
    best.column = column;
    if (own_ != nullptr) {
        best.size = own_->cursorAddress[static_cast<size_t>(row * kScreenColumns + column)].size();
    } else {
        const size_t rowDigits = row == 0 ? 0 : decimalDigits(row + 1);
        best.size = column == 0 ? 3 + rowDigits : 4 + rowDigits + decimalDigits(column + 1);
    }
    if (!pen.positionKnown) {
        return best;
    }
    // Relative: up or down, then left or right, in the forms the terminal has; of two forms of
    // one step, the first unless the second is shorter.
    const int down = row - pen.row;
    Step vertical;
    bool verticalPossible = true;
    const bool lineFeedMoves = features_.newlineKeepsColumn && features_.lineFeedDown;
    if (down > 0) {
        if (features_.moveDown) {
            vertical = {down, 'B', false};
        }
        if (lineFeedMoves && (!features_.moveDown || static_cast<size_t>(down) < vertical.size())) {
            vertical = {down, '\n', true};
        }
        verticalPossible = features_.moveDown || lineFeedMoves;
    } else if (down < 0) {
        vertical = {-down, 'A', false};
        verticalPossible = features_.moveUp;
    }
    Step horizontal;
    bool horizontalPossible = true;
    const int right = column - pen.column;
    if (right > 0) {
        horizontal = {right, 'C', false};
        horizontalPossible = features_.moveRight;
    } else if (right < 0) {
        if (features_.moveLeft) {
            horizontal = {-right, 'D', false};
        }
        if (features_.backspace &&
            (!features_.moveLeft || static_cast<size_t>(-right) < horizontal.size())) {
            horizontal = {-right, '\b', true};
        }
        horizontalPossible = features_.moveLeft || features_.backspace;
    }
    if (verticalPossible && horizontalPossible) {
        Move relative;
        relative.vertical = vertical;
        relative.horizontal = horizontal;
        relative.size = vertical.size() + horizontal.size();
        if (relative.size < best.size) {
            best = relative;
        }
    }
    // From column 1: carriage return, then line feeds (a line feed after a carriage return lands
    // in column 1 whether or not the terminal adds one itself) or an upward move.
    Move fromLeft;
    fromLeft.carriageReturn = !(pen.column == 0 && down > 0);
    fromLeft.vertical = vertical;
    bool fromLeftPossible = (features_.carriageReturn || !fromLeft.carriageReturn) &&
                            (column == 0 || features_.moveRight);
    if (down > 0 && features_.lineFeedDown &&
        (!features_.moveDown || vertical.size() >= static_cast<size_t>(down))) {
        fromLeft.vertical = {down, '\n', true};
    } else if (down > 0 && !features_.moveDown) {
        fromLeftPossible = false;
    } else if (down < 0 && !features_.moveUp) {
        fromLeftPossible = false;
    }
    if (!fromLeftPossible) {
        return best;
    }
    if (column > 0) {
        fromLeft.horizontal = {column, 'C', false};
    }
    fromLeft.size =
        (fromLeft.carriageReturn ? 1 : 0) + fromLeft.vertical.size() + fromLeft.horizontal.size();
    return fromLeft.size < best.size ? fromLeft : best;
}

void ScreenRenderer::appendMove(std::string& out, const Move& move) const {
    if (move.absolute && own_ != nullptr) {
        out += own_->cursorAddress[static_cast<size_t>(move.row * kScreenColumns + move.column)];
        return;
    }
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

void ScreenRenderer::drawCell(std::string& out, Pen& pen, int row, int column,
                              const Look& look) const {
    if (column + 1 == columns_ && !pen.autowrapOff && !features_.autowrapOff.empty()) {
        // Autowrap goes off only before a cell in the last column, the one place it acts.
        out += features_.autowrapOff;
        pen.autowrapOff = true;
    }
    setStyle(out, pen, styleFor(look, pen));
    const GlyphForm& glyph = glyphs_[look.glyph];
    if (alternateUsed_ && pen.alternate != static_cast<int>(glyph.alternate)) {
        out += glyph.alternate ? features_.enterAlternate : features_.exitAlternate;
        pen.alternate = glyph.alternate;
    }
    out += glyph.text();
    pen.row = row;
    if (column + 1 < columns_) {
        pen.column = column + 1;
    } else if (pen.autowrapOff || !features_.autoMargins) {
        pen.column = columns_ - 1; // without autowrap the last column keeps the cursor
    } else {
        pen.positionKnown = false; // a wrap is pending: only an absolute move is sure
    }
}

void ScreenRenderer::setStyle(std::string& out, Pen& pen, const Style& style) const {
    if (pen.styleKnown && pen.style == style) {
        return; // the common case of a run of cells in one style: nothing to change
    }
    out += styleChange(pen, style);
    pen.styleKnown = true;
    pen.style = style;
}

ScreenRenderer::Style ScreenRenderer::eraseStyle(const Look& look, const Pen& pen) const {
    if (depth_ == ColourDepth::kMonochrome) {
        return kNormalStyle; // no attribute may reach the erased cells
    }
    return styleFor(look, pen);
}

ScreenRenderer::Look ScreenRenderer::erasedLook(const Style& penStyle) const {
    Look look = lookOf(0x20, 0x07);
    if (depth_ != ColourDepth::kMonochrome) {
        look.style.background = features_.backColourErase ? penStyle.background : kTerminalDefault;
    }
    return look;
}

bool ScreenRenderer::drawSpan(Plan& plan, const Looks& wanted, int row, int from, int to,
                              size_t limit) const {
    const bool bottomRightScrolls = !features_.eatsNewline && features_.autoMargins &&
                                    features_.autowrapOff.empty() && row == rows_ - 1 &&
                                    to == columns_;
    for (int column = from; column < to; ++column) {
        const int cell = row * kScreenColumns + column;
        const Look& look = wanted[cell];
        if (plan.shown[cell] == look) {
            continue;
        }
        if (bottomRightScrolls && column == to - 1) {
            // Drawing the last cell would scroll the whole screen on this terminal.
            plan.shown[cell] = look;
            continue;
        }
        // A run of blanks that erasing gives: erased in one go when that is shorter.
        if (eraseUsable_ && erasesTo(look)) {
            int lastChanged = column;
            for (int c = column; c < to && wanted[row * kScreenColumns + c] == look; ++c) {
                if (plan.shown[row * kScreenColumns + c] != look) {
                    lastChanged = c;
                }
            }
            if (lastChanged > column) {
                int next = lastChanged + 1;
                while (next < to && plan.shown[row * kScreenColumns + next] ==
                                        wanted[row * kScreenColumns + next]) {
                    ++next;
                }
                Pen erased = plan.pen;
                std::string viaErase;
                moveTo(viaErase, erased, row, column);
                erased.positionKnown = true;
                erased.row = row;
                erased.column = column;
                setStyle(viaErase, erased, eraseStyle(look, erased));
                viaErase += eraseStrings_[static_cast<size_t>(lastChanged - column + 1)];
                const size_t eraseCost =
                    viaErase.size() + (next < to ? chooseMove(erased, row, next).size : 0);
                // Drawing the run instead: given up once it costs more than the erase, which
                // has then won.
                Pen drawn = plan.pen;
                std::string viaDrawing;
                bool drawingLost = false;
                for (int c = column; c <= lastChanged && !drawingLost; ++c) {
                    if (plan.shown[row * kScreenColumns + c] != look) {
                        drawStep(viaDrawing, drawn, plan.shown, row, c, look);
                        drawingLost = viaDrawing.size() > eraseCost;
                    }
                }
                if (drawingLost ||
                    eraseCost <
                        viaDrawing.size() + (next < to ? chooseMove(drawn, row, next).size : 0)) {
                    plan.bytes += viaErase;
                    plan.pen = erased;
                } else {
                    plan.bytes += viaDrawing;
                    plan.pen = drawn;
                }
                for (int c = column; c <= lastChanged; ++c) {
                    plan.shown[row * kScreenColumns + c] = look;
                }
                column = lastChanged;
                if (plan.bytes.size() > limit) {
                    return false;
                }
                continue;
            }
        }
        drawStep(plan.bytes, plan.pen, plan.shown, row, column, look);
        plan.shown[cell] = look;
        if (plan.bytes.size() > limit) {
            return false;
        }
    }
    return true;
}

void ScreenRenderer::drawStep(std::string& out, Pen& pen, const Looks& shown, int row, int column,
                              const Look& look) const {
    if (pen.positionKnown && pen.row == row && pen.column == column) {
        // The cursor is there already (the next cell of a run): nothing to choose.
        drawCell(out, pen, row, column, look);
        return;
    }
    // Either move there, or rewrite the few unchanged cells in between.
    Pen moved = pen;
    std::string viaMove;
    moveTo(viaMove, moved, row, column);
    moved.positionKnown = true;
    drawCell(viaMove, moved, row, column, look);
    Pen rewritten = pen;
    std::string viaRewrite;
    const int gap = column - pen.column;
    if (pen.positionKnown && pen.row == row && gap > 0 && gap <= 8) {
        for (int c = pen.column; c < column; ++c) {
            drawCell(viaRewrite, rewritten, row, c, shown[row * kScreenColumns + c]);
        }
        drawCell(viaRewrite, rewritten, row, column, look);
    }
    if (!viaRewrite.empty() && viaRewrite.size() < viaMove.size()) {
        out += viaRewrite;
        pen = rewritten;
    } else {
        out += viaMove;
        pen = moved;
    }
}

bool ScreenRenderer::drawRow(Plan& plan, const Looks& wanted, int row, size_t limit) const {
    const int columns = std::min<int>(columns_, kScreenColumns);
    // Most rows of most updates are as shown already: one pass tells, before any planning.
    const auto rowStart = row * kScreenColumns;
    // Looks have no padding, and equal looks are equal bytes.
    if (std::memcmp(wanted.data() + rowStart, plan.shown.data() + rowStart,
                    static_cast<size_t>(columns) * sizeof(Look)) == 0) {
        return true;
    }
    const Look& last = wanted[row * kScreenColumns + columns - 1];
    int tail = columns; // the first column of the row's blank end that erasing gives
    if (!features_.eraseToLineEnd.empty() && erasesTo(last)) {
        tail = columns - 1;
        while (tail > 0 && wanted[row * kScreenColumns + tail - 1] == last) {
            --tail;
        }
    }
    int firstChanged = tail;
    while (firstChanged < columns && plan.shown[row * kScreenColumns + firstChanged] == last) {
        ++firstChanged;
    }
    if (firstChanged == columns) {
        return drawSpan(plan, wanted, row, 0, columns, limit);
    }
    // Either draw the row up to its blank end and erase the rest, or draw its changes cell by
    // cell; the erase wins only where it is shorter, so drawing stops once it is longer. Either
    // way the row ends as wanted.
    const size_t start = plan.bytes.size();
    std::array<Look, kScreenColumns> rowBefore;
    std::copy_n(plan.shown.begin() + row * kScreenColumns, kScreenColumns, rowBefore.begin());
    const Pen penBefore = plan.pen;

    bool erasedFits = drawSpan(plan, wanted, row, 0, tail, limit);
    std::string erased;
    Pen penErased;
    if (erasedFits) {
        moveTo(plan.bytes, plan.pen, row, firstChanged);
        plan.pen.positionKnown = true;
        plan.pen.row = row;
        plan.pen.column = firstChanged;
        setStyle(plan.bytes, plan.pen, eraseStyle(last, plan.pen));
        plan.bytes += features_.eraseToLineEnd;
        erasedFits = plan.bytes.size() <= limit;
        erased = plan.bytes.substr(start);
        penErased = plan.pen;
    }

    plan.bytes.resize(start);
    plan.pen = penBefore;
    std::copy(rowBefore.begin(), rowBefore.end(), plan.shown.begin() + row * kScreenColumns);
    if (!drawSpan(plan, wanted, row, 0, columns, erasedFits ? start + erased.size() : limit)) {
        if (!erasedFits) {
            return false;
        }
        plan.bytes.resize(start);
        plan.bytes += erased;
        plan.pen = penErased;
    }
    std::copy_n(wanted.begin() + row * kScreenColumns, columns,
                plan.shown.begin() + row * kScreenColumns);
    return true;
}

void ScreenRenderer::drawChanges(Plan& plan, const Looks& wanted) const {
    const int rows = std::min<int>(rows_, kScreenRows);
    for (int row = 0; row < rows; ++row) {
        drawRow(plan, wanted, row);
    }
}

ScreenRenderer::Plan ScreenRenderer::shortestClearedPlan(const Pen& from, const Looks& wanted,
                                                         Looks& cells) const {
    // A clear that is a home and an erase of the whole screen: the erase alone, when the first
    // cell drawn is not at home, spares the home (an absolute move to a cell costs no more than
    // the home and a move from there). Only where the first cell to draw lies within a short
    // rewrite of home (or there is none, and the known position is worth keeping) are both ways
    // planned.
    if (own_ != nullptr || features_.clearScreen != kHome + kEraseAll) {
        return clearedPlan(from, wanted, true, cells);
    }
    // The first cell with a glyph (the choice only; either plan draws every cell right).
    int first = 0;
    const int rows = std::min<int>(rows_, kScreenRows);
    const int columns = std::min<int>(columns_, kScreenColumns);
    while (first < rows * kScreenColumns &&
           (first % kScreenColumns >= columns || wanted[first].glyph == 0x20)) {
        ++first;
    }
    if (first > 8 && first < rows * kScreenColumns) {
        return clearedPlan(from, wanted, false, cells);
    }
    Plan plan = clearedPlan(from, wanted, true, cells);
    // A cursor left where it is not known costs the next update a home. Both plans leave the
    // same cells.
    Plan erased = clearedPlan(from, wanted, false, cells);
    const auto cost = [](const Plan& p) {
        return p.bytes.size() + (p.pen.positionKnown ? 0 : kHome.size());
    };
    return cost(erased) < cost(plan) ? std::move(erased) : std::move(plan);
}

ScreenRenderer::Plan ScreenRenderer::clearedPlan(const Pen& from, const Looks& wanted,
                                                 bool homeFirst, Looks& cells) const {
    Plan plan{"", from, cells};
    if (features_.clearScreen.empty()) {
        // Nothing to clear with: every cell is drawn (no look has a zero glyph).
        Look unknown = kBlankLook;
        unknown.glyph = 0;
        plan.shown.fill(unknown);
        plan.pen.positionKnown = false;
        drawChanges(plan, wanted);
        return plan;
    }
    Style style = kNormalStyle;
    if (depth_ != ColourDepth::kMonochrome && features_.backColourErase) {
        // Cleared in the background that most blanks want.
        int count[8] = {};
        const int rows = std::min<int>(rows_, kScreenRows),
                  columns = std::min<int>(columns_, kScreenColumns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const Look& look = wanted[row * kScreenColumns + column];
                if (erasesTo(look)) {
                    ++count[look.style.background & 7];
                }
            }
        }
        style.background = static_cast<uint8_t>(std::max_element(count, count + 8) - count);
        style = styleFor(erasedLook(style), plan.pen);
        setStyle(plan.bytes, plan.pen, style);
    } else if (depth_ != ColourDepth::kMonochrome) {
        // Erasing gives the terminal's own background, whatever is set: set it, so that what
        // the screen shows is known.
        plan.bytes += exitAttributes_;
        plan.pen.styleKnown = false;
    } else {
        setStyle(plan.bytes, plan.pen, style);
    }
    if (homeFirst) {
        plan.bytes += features_.clearScreen;
        plan.pen.positionKnown = true;
        plan.pen.row = 0;
        plan.pen.column = 0;
    } else {
        // Where the erase leaves the cursor is taken as unknown: the next move is absolute.
        plan.bytes += features_.clearScreen.substr(features_.clearScreen.find(kEraseAll));
        plan.pen.positionKnown = false;
    }
    plan.shown.fill(erasedLook(style));
    drawChanges(plan, wanted);
    return plan;
}

void ScreenRenderer::drawFrame(const ScreenFrame& frame, std::string& out) {
    Looks& wanted = wanted_;
    for (int i = 0; i < kScreenCells; ++i) {
        wanted[i] = lookOf(frame.page[i * 2], frame.page[i * 2 + 1]);
    }
    if (!valid_) {
        // What the terminal shows is unknown: a cleared screen.
        if (alternateUsed_) {
            out += features_.enableAlternate;
        }
        cursorVisible_ = -1;
        cursorShape_ = -1;
        // What was shown is of no use: the plan takes its place.
        const Plan cleared = shortestClearedPlan(Pen(), wanted, shown_);
        out += cleared.bytes;
        pen_ = cleared.pen;
    } else {
        // The changes are drawn over what is shown, in place, row by row. A cleared screen
        // costs the clear and a style at least: only a bigger change may gain by it, and once
        // the changes cost more than the cleared screen it has won (a row only adds bytes), so
        // the rows left are not planned.
        Plan changed{"", pen_, shown_};
        const bool mayClear = !features_.clearScreen.empty();
        std::optional<Plan> cleared;
        const int rows = std::min<int>(rows_, kScreenRows);
        for (int row = 0; row < rows; ++row) {
            // Once the cleared screen is planned, a row stops being planned as soon as it
            // takes the changes past it.
            const bool fits =
                drawRow(changed, wanted, row, cleared ? cleared->bytes.size() : SIZE_MAX);
            if (fits && (!mayClear || changed.bytes.size() <= features_.clearScreen.size() + 8)) {
                continue;
            }
            if (!cleared) {
                if (!cleared_) {
                    cleared_ = std::make_unique<Looks>();
                }
                cleared.emplace(shortestClearedPlan(pen_, wanted, *cleared_));
            }
            if (!fits || changed.bytes.size() > cleared->bytes.size()) {
                changed.bytes = std::move(cleared->bytes);
                changed.pen = cleared->pen;
                shown_ = *cleared_;
                break;
            }
        }
        out += changed.bytes;
        pen_ = changed.pen;
    }
    valid_ = true;
}

std::string ScreenRenderer::finish(const ScreenFrame& frame, int row, int column) {
    lastFrameShown_ = false;
    std::string out;
    drawFrame(frame, out);
    moveTo(out, pen_, row - 1, column - 1);
    pen_.positionKnown = true;
    pen_.row = row - 1;
    pen_.column = column - 1;
    if (!pen_.styleKnown || !(pen_.style == kNormalStyle) || depth_ != ColourDepth::kMonochrome) {
        out += exitAttributes_;
        pen_.styleKnown = depth_ == ColourDepth::kMonochrome;
        pen_.style = kNormalStyle;
    }
    if (pen_.autowrapOff) {
        out += features_.autowrapOn;
        pen_.autowrapOff = false;
    }
    if (alternateUsed_ && pen_.alternate != 0) {
        out += features_.exitAlternate;
        pen_.alternate = 0;
    }
    if (cursorShape_ > 0) {
        out += features_.cursorShapeReset;
    }
    cursorShape_ = -1;
    if (cursorVisible_ != 1) {
        out += features_.cursorShow;
        cursorVisible_ = 1;
    }
    return out;
}

std::string ScreenRenderer::update(const ScreenFrame& frame) {
    std::string out;
    if (valid_ && lastFrameShown_ && frame == lastFrame_) {
        // The terminal shows it, cursor and all: an update would find nothing to send.
        return out;
    }
    drawFrame(frame, out);

    const int rows = std::min<int>(rows_, kScreenRows);
    const int columns = std::min<int>(columns_, kScreenColumns);
    const bool visible = frame.cursorVisible && frame.cursorRow < rows &&
                         frame.cursorColumn < columns && frame.cursorRow >= 0 &&
                         frame.cursorColumn >= 0;
    if (visible) {
        const int shape = frame.cursorUnderline ? kShapeUnderline : kShapeBlock;
        if (cursorShape_ != shape) {
            out += withParameter(features_.cursorShape, shape);
            cursorShape_ = shape;
        }
        moveTo(out, pen_, frame.cursorRow, frame.cursorColumn);
        pen_.positionKnown = true;
        pen_.row = frame.cursorRow;
        pen_.column = frame.cursorColumn;
        if (cursorVisible_ != 1) {
            out += features_.cursorShow;
            cursorVisible_ = 1;
        }
    } else if (cursorVisible_ != 0) {
        out += features_.cursorHide;
        cursorVisible_ = 0;
    }
    lastFrame_ = frame;
    lastFrameShown_ = true;
    return out;
}

} // namespace screentools
