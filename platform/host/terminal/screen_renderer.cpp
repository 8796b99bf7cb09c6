// The renderer's frame difference: which cells of a frame the terminal does not show yet, the
// cheapest plan of draws and erases for them (from where the cursor stands, or from a cleared
// screen), and the last update that gives the terminal back.
#include "screen_renderer.h"

#include <algorithm>
#include <optional>

#include "pc_screen.h"

namespace screentools {

namespace {

// The parts of the usual clear: the cursor home, then the whole screen erased.
const std::string kHome = "\x1b[H";
const std::string kEraseAll = "\x1b[2J";

// A cursor shape parameter for DECSCUSR: blinking block, blinking underline (the PC's cursor
// blinks).
const int kShapeBlock = 1;
const int kShapeUnderline = 3;

} // namespace

ScreenRenderer::ScreenRenderer(ColourDepth depth, TerminalFeatures features)
    : depth_(depth), features_(std::move(features)) {
    const bool alternateSet = !features_.enterAlternate.empty() && !features_.exitAlternate.empty();
    glyphs_ = features_.utf8 ? utf8GlyphForms()
                             : glyphFormsWithoutUtf8(alternateSet ? features_.alternateCharacters
                                                                  : std::string());
    for (const GlyphForm& glyph : glyphs_) {
        alternateUsed_ = alternateUsed_ || glyph.alternate;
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
        if (!features_.eraseCharacters.empty() && erasesTo(look)) {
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
                viaErase += withParameter(features_.eraseCharacters, lastChanged - column + 1);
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
    if (features_.clearScreen != kHome + kEraseAll) {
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
        plan.bytes += "\x1b[m";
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
        out += "\x1b[m";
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
