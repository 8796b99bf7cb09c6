/*
 * Runs a program's output through a libvterm screen and measures how much of the visible picture
 * changes. Incoming bytes only alter the emulated screen and mark it dirty; the caller decides
 * where an update ends by closing it, and everything fed since the previous close is then compared
 * as one step with a stored snapshot. Text lookups read the live screen instead, so they see
 * output whose update is still open.
 */
#include "screen_tracker.h"

#include <cstdint>
#include <cstdio>
#include <vterm.h>

namespace {

// The user pointer is the address of the replyWriter_ member, so a writer set after construction
// takes effect without registering again. Replies that come while none is set are dropped.
void replyToProgram(const char* bytes, size_t length, void* user) {
    auto* writer = static_cast<std::function<void(const char*, size_t)>*>(user);
    if (*writer) {
        (*writer)(bytes, length);
    }
}

uint32_t packColour(VTermScreen* screen, VTermColor colour) {
    // As the emulator shows it: a palette index, a default colour or a direct one, all as RGB.
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return (uint32_t(colour.rgb.red) << 16) | (uint32_t(colour.rgb.green) << 8) | colour.rgb.blue;
}

// The attribute bits below that a blank shows: underline (two bits) and strike-through.
constexpr unsigned kBlankVisibleAttributes = 0x46;

// Bytes of "ESC [ row ; column H".
long cursorMoveBytes(int row, int column) {
    // snprintf returns the length without the terminator: row 5, column 11 makes ESC [5;11H, 7
    // bytes.
    char text[32];
    return std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
}

} // namespace

ScreenTracker::ScreenTracker(int rows, int columns)
    : rows_(rows), columns_(columns), terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    vterm_screen_enable_altscreen(screen_, 1);
    // The hard reset puts the screen into a defined state before any cell is read for the snapshot
    // below.
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(terminal_, replyToProgram, &replyWriter_);
    shown_.resize(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            // Starting from the freshly reset screen makes the first update count only what
            // differs from it.
            shown_[size_t(r * columns_ + c)] = cellAt(r, c);
        }
    }
}

ScreenTracker::~ScreenTracker() {
    // Frees the screen layer too, which belongs to the terminal, so screen_ needs no release of
    // its own.
    vterm_free(terminal_);
}

void ScreenTracker::setReplyWriter(std::function<void(const char*, size_t)> writer) {
    replyWriter_ = std::move(writer);
}

void ScreenTracker::feed(const char* bytes, size_t length) {
    vterm_input_write(terminal_, bytes, length);
    dirty_ = true;
}

ScreenTracker::Cell ScreenTracker::cellAt(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    Cell result{};
    result.character = cell.chars[0] == 0 ? uint32_t(' ') : cell.chars[0];
    // Bit 0 is bold, 1 and 2 underline, 3 italic, 4 blink, 5 reverse and 6 strike-through;
    // kBlankVisibleAttributes relies on this layout.
    result.attributes = unsigned(cell.attrs.bold) | unsigned(cell.attrs.underline) << 1 |
                        unsigned(cell.attrs.italic) << 3 | unsigned(cell.attrs.blink) << 4 |
                        unsigned(cell.attrs.reverse) << 5 | unsigned(cell.attrs.strike) << 6;
    // A reversed cell looks like its colours swapped: compare what is shown.
    VTermColor foreground = cell.fg;
    VTermColor background = cell.bg;
    if (cell.attrs.reverse) {
        std::swap(foreground, background);
        result.attributes &= ~(1u << 5);
    }
    result.foreground = packColour(screen_, foreground);
    result.background = packColour(screen_, background);
    // Has to follow the swap: a reversed blank shows its original foreground as background, and
    // clearing the foreground earlier would lose that colour.
    if (result.character == uint32_t(' ')) {
        // A blank's foreground, intensity, italics and blinking show nowhere.
        result.foreground = 0;
        result.attributes &= kBlankVisibleAttributes;
    }
    return result;
}

void ScreenTracker::closeUpdate() {
    // Repeated calls without new output leave the update count alone.
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    ++updates_;
    vterm_screen_flush_damage(screen_);
    // Runs in reading order; a run that starts where the previous one ended needs no move.
    int nextRow = -1;
    // No cell matches -1, so the first changed cell is charged a cursor move.
    int nextColumn = -1;
    for (int r = 0; r < rows_; ++r) {
        bool inRun = false;
        for (int c = 0; c < columns_; ++c) {
            Cell now = cellAt(r, c);
            Cell& before = shown_[size_t(r * columns_ + c)];
            if (now == before) {
                inRun = false;
                continue;
            }
            // The snapshot advances here, cell by cell, so something drawn and erased again within
            // one update costs nothing.
            before = now;
            ++totals_.cells;
            if (!inRun) {
                inRun = true;
                // Only a wrap can match: a run reaching the last column of one row continues at
                // column 0 of the next without a new run or move. Three changed cells alone at row
                // 5, columns 11 to 13, add 3 cells, 1 run and 7 cursor bytes.
                if (r != nextRow || c != nextColumn) {
                    ++totals_.runs;
                    totals_.cursorBytes += cursorMoveBytes(r + 1, c + 1);
                }
            }
            nextRow = c + 1 == columns_ ? r + 1 : r;
            nextColumn = c + 1 == columns_ ? 0 : c + 1;
        }
    }
}

std::string ScreenTracker::rowText(int row) const {
    char text[1024];
    // The rectangle is 0-based with exclusive ends, so row 1 becomes 0 to 1.
    VTermRect rect{row - 1, row, 0, columns_};
    size_t length = vterm_screen_get_text(screen_, text, sizeof text, rect);
    std::string result(text, length);
    while (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

// Rows are searched singly from the top, so text that wraps onto the next row is not found, nor is
// a match that needs a row's trimmed trailing blanks.
int ScreenTracker::rowContaining(const std::string& text) const {
    for (int r = 1; r <= rows_; ++r) {
        if (rowText(r).find(text) != std::string::npos) {
            return r;
        }
    }
    return 0;
}

bool ScreenTracker::contains(const std::string& text) const {
    return rowContaining(text) != 0;
}
