/*
 * Keeps an emulated PC's state mostly in its 1 MiB of memory: video mode, columns, cursor, tick
 * count and shift flags live in the BIOS data area and are read back from there by the services.
 * The interrupt entry picks a service from the interrupt number and AH and answers in the caller's
 * registers. Key events wait in a queue; once taken and handed to the keyboard BIOS side, they
 * change the shift flags or become words in the key buffer, with a backlog behind it. Reading the
 * status port sets the retrace state by which the program's video accesses are counted.
 */
#include "emulated_pc.h"
#include "pc_keys.h"
#include "pc_screen.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace screentools {

namespace {

uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}
uint16_t withLow(uint16_t word, uint8_t value) {
    return static_cast<uint16_t>((word & 0xFF00) | value);
}

// Shift-type keys: they change the BIOS shift flags and never reach the buffer.
struct ShiftKey {
    uint8_t scanCode;
    uint8_t flag;
    // True for lock keys, whose flag flips at each press and ignores the release; false for keys
    // whose flag is set only while they are held.
    bool toggles;
};
const ShiftKey kShiftKeys[] = {
    {kScanRightShift, kShiftFlagRightShift, false},
    {kScanLeftShift, kShiftFlagLeftShift, false},
    {kScanCtrl, kShiftFlagCtrl, false},
    {kScanAlt, kShiftFlagAlt, false},
    {kScanScrollLock, kShiftFlagScrollLock, true},
    {kScanNumLock, kShiftFlagNumLock, true},
    {kScanCapsLock, kShiftFlagCapsLock, true},
};

} // namespace

EmulatedPc::EmulatedPc(const AdapterConfig& config)
    : config_(config), memory_(static_cast<uint8_t*>(std::calloc(1 << 20, 1)), std::free) {
    // calloc reports failure with a null pointer, and peek and poke index the memory without
    // checking it.
    if (!memory_) {
        throw std::bad_alloc();
    }
    // The mode must be stored before the cursor shape below, because monochrome() reads it back
    // from this byte.
    poke(kBiosDataSegment, kBiosVideoMode, config.videoMode);
    // Modes 0 and 1 are the 40-column text modes. scrollWindow takes its row width from this word.
    pokeWord(kBiosDataSegment, kBiosColumns, config.videoMode <= 1 ? 40 : kScreenColumns);
    pokeWord(kBiosDataSegment, kBiosEquipment, config.equipment);
    pokeWord(kBiosDataSegment, kBiosCursorShape,
             monochrome() ? kCursorMonoLine : kCursorColourLine);
    // The text page of both segments (B000h and B800h) holds blanks, the page every routine
    // addresses. The rest of the video memory, which nothing reads, stays zero: memory never
    // written costs the host nothing, where a blank 64 KiB would cost 16 pages at every start.
    for (const uint16_t segment : {kMonoTextSegment, kColourTextSegment}) {
        uint8_t* const page = memory_.get() + physicalAddress(segment, 0);
        for (size_t cell = 0; cell < kPageBytes; cell += 2) {
            page[cell] = 0x20;
            page[cell + 1] = 0x07;
        }
    }
}

void EmulatedPc::programFillWords(uint16_t segment, uint16_t offset, uint16_t value,
                                  uint16_t count) {
    if (count == 0) {
        return;
    }
    const uint32_t first = physicalAddress(segment, offset);
    const uint32_t bytes = uint32_t{count} * 2;
    // A run that ends exactly at the limit still takes the fast path. Offset FFFEh with two words
    // gives 10002h, so it goes word by word and the second word lands at offset 0.
    if (offset + bytes > 0x10000 || first + bytes > 0x100000) {
        // Words that wrap around the segment or the megabyte: one at a time.
        for (uint16_t i = 0; i < count; ++i) {
            const auto at = static_cast<uint16_t>(offset + i * 2);
            noteProgramAccess(segment, at);
            pokeWord(segment, at, value);
        }
        return;
    }
    // One run of memory (a cleared screen is 2,000 words): filled in one pass, and its words
    // that lie in video memory counted at once.
    uint8_t* const run = memory_.get() + first;
    for (uint32_t i = 0; i < bytes; i += 2) {
        run[i] = low(value);
        run[i + 1] = high(value);
    }
    const uint32_t videoFirst = 0xB0000, videoLast = 0xBFFFF;
    // The address of the last word's low byte: like noteProgramAccess, the count below judges a
    // word by where it starts.
    const uint32_t last = first + bytes - 2;
    if (last >= videoFirst && first <= videoLast) {
        // Index of the first word that starts in video memory, rounded up. A run from AFFFDh has
        // words at AFFFDh, AFFFFh and B0001h: (3 + 1) / 2 = 2, the third one.
        const uint32_t from = first >= videoFirst ? 0 : (videoFirst - first + 1) / 2;
        // Index of the last word that starts in video memory, rounded down. Four words from BFFFCh
        // give 3 / 2 = 1, so the words at BFFFCh and BFFFEh count and the two beyond do not.
        const uint32_t to = last <= videoLast ? count - 1u : (videoLast - first) / 2;
        (inRetrace_ && !interruptsEnabled_ ? videoInRetrace_ : videoOutsideRetrace_) +=
            to - from + 1;
    }
}

uint16_t EmulatedPc::textSegment() const {
    return monochrome() ? kMonoTextSegment : kColourTextSegment;
}

uint8_t EmulatedPc::charAt(int row, int column) const {
    return peek(textSegment(), cellOffset(static_cast<int16_t>(row), static_cast<int16_t>(column)));
}

uint8_t EmulatedPc::attrAt(int row, int column) const {
    return peek(textSegment(),
                static_cast<uint16_t>(
                    cellOffset(static_cast<int16_t>(row), static_cast<int16_t>(column)) + 1));
}

std::array<uint8_t, kPageBytes> EmulatedPc::textPage() const {
    // The page lies inside the 1 MiB, so it is one run of bytes.
    std::array<uint8_t, kPageBytes> page;
    std::memcpy(page.data(), memory_.get() + physicalAddress(textSegment(), 0), page.size());
    return page;
}

std::string EmulatedPc::rowBytes(int row) const {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        text.push_back(static_cast<char>(charAt(row, column)));
    }
    return text;
}

// Writes with poke alone, so these cells do not enter the counts of the program's video accesses.
void EmulatedPc::fillScreen(uint8_t character, uint8_t attribute) {
    for (uint16_t cell = 0; cell < kScreenCells; ++cell) {
        poke(textSegment(), static_cast<uint16_t>(cell * 2), character);
        poke(textSegment(), static_cast<uint16_t>(cell * 2 + 1), attribute);
    }
}

uint32_t EmulatedPc::ticks() const {
    return static_cast<uint32_t>(peekWord(kBiosDataSegment, kBiosTickCount)) |
           (static_cast<uint32_t>(peekWord(kBiosDataSegment, kBiosTickCount + 2)) << 16);
}

void EmulatedPc::setTicks(uint32_t ticks) {
    pokeWord(kBiosDataSegment, kBiosTickCount, static_cast<uint16_t>(ticks & 0xFFFF));
    pokeWord(kBiosDataSegment, kBiosTickCount + 2, static_cast<uint16_t>(ticks >> 16));
}

void EmulatedPc::interrupt(uint8_t number, RegisterSet& r) {
    // Copies the registers as they came in, since the services below overwrite them in place; the
    // out half is replaced once the service is done.
    InterruptRecord record{number, r, r};
    const uint8_t ah = high(r.ax);
    if (number == kVideoInterrupt) {
        switch (ah) {
        case biosFunction(kVideoSetCursorShape):
            pokeWord(kBiosDataSegment, kBiosCursorShape, r.cx);
            break;
        case biosFunction(kVideoSetCursorPosition):
            pokeWord(kBiosDataSegment, kBiosCursorPos, r.dx);
            break;
        case biosFunction(kVideoReadCursor):
            r.cx = cursorShape();
            r.dx = peekWord(kBiosDataSegment, kBiosCursorPos);
            break;
        case biosFunction(kVideoScrollUp):
        case biosFunction(kVideoScrollDown):
            scrollWindow(ah == biosFunction(kVideoScrollUp), r);
            break;
        case biosFunction(kVideoSetBorder):
            // BH = 0 selects the border colour, of which the low five bits are kept; other values
            // of BH change nothing.
            if (high(r.bx) == 0) {
                border_ = low(r.bx) & 0x1F;
            }
            break;
        case biosFunction(kVideoReadMode):
            // AH takes the columns and AL the mode: 80 columns in mode 3 give 5003h. Clearing BH
            // then reports display page 0 and leaves BL alone.
            r.ax = static_cast<uint16_t>((columns() << 8) | videoMode());
            r.bx = static_cast<uint16_t>(r.bx & 0x00FF);
            break;
        case biosFunction(kVideoAlternateSelect):
            // Without an answer bx and cx stay as the caller set them, so BL still holding the
            // request tells it that the service is absent.
            if (low(r.bx) == kEgaInformation && config_.egaAnswers) {
                r.bx = config_.egaBx;
                r.cx = 0x0009;
            }
            break;
        case biosFunction(kVideoDisplayCombination):
            if (low(r.ax) == 0x00 && config_.displayCombinationSupported) {
                r.ax = static_cast<uint16_t>((config_.displayCombinationHigh << 8) |
                                             kDisplayCombinationAnswered);
                r.bx = config_.displayCombinationCode;
            }
            break;
        default:
            break;
        }
    } else if (number == kEquipmentInterrupt) {
        r.ax = peekWord(kBiosDataSegment, kBiosEquipment);
    } else if (number == kKeyboardInterrupt) {
        uint16_t key = 0;
        switch (ah) {
        case biosFunction(kKeyboardRead):
        case biosFunction(kKeyboardRead + kKeyboardExtended):
            // An empty buffer leaves ax unchanged and returns at once instead of waiting for a
            // key, so a caller must make sure beforehand that one is there.
            if (readKey(key)) {
                r.ax = key;
            }
            break;
        case biosFunction(kKeyboardPeek):
        case biosFunction(kKeyboardPeek + kKeyboardExtended):
            // The peek answers through the zero flag and leaves the key in the buffer, so a later
            // read returns the same one.
            if (buffer_.empty()) {
                r.flags |= kZeroFlag; // no key
            } else {
                r.flags &= static_cast<uint16_t>(~kZeroFlag);
                r.ax = buffer_.front();
            }
            break;
        case biosFunction(kKeyboardShiftState):
        case biosFunction(kKeyboardShiftState + kKeyboardExtended):
            r.ax = withLow(r.ax, shiftFlags());
            break;
        default:
            break;
        }
    }
    if (logInterrupts_) {
        record.out = r;
        interrupts_.push_back(record);
    }
}

// CX and DX hold the 0-based top left and bottom right corners, both inside the window; AL is the
// number of lines and BH the attribute of the blanked cells. The direction comes from `up`, not
// from AH.
void EmulatedPc::scrollWindow(bool up, const RegisterSet& r) {
    const int top = high(r.cx), left = low(r.cx), bottom = high(r.dx), right = low(r.dx);
    const int width = columns();
    const int lastRow = kScreenRows - 1;
    const int lastColumn = width - 1;
    // Only the bottom and right edges are cut to the screen. A window that starts beyond them ends
    // up empty and is left alone by the test below.
    const int t = top, b = bottom > lastRow ? lastRow : bottom;
    const int l = left, rt = right > lastColumn ? lastColumn : right;
    if (t > b || l > rt) {
        return;
    }
    const int height = b - t + 1;
    int lines = low(r.ax);
    if (lines == 0 || lines > height) {
        lines = height; // the whole window is blanked
    }
    const uint16_t segment = textSegment();
    auto cell = [&](int row, int column) {
        return static_cast<uint16_t>((row * width + column) * 2);
    };
    const uint16_t blank = static_cast<uint16_t>((high(r.bx) << 8) | 0x20);
    // Rows are visited so that each source is read before it is overwritten: from the top when
    // scrolling up, from the bottom when scrolling down. For rows 5 to 9 up by 2, row 5 takes 7, 6
    // takes 8, 7 takes 9, and 8 and 9 become blank.
    for (int i = 0; i < height; ++i) {
        const int row = up ? t + i : b - i;
        const int source = up ? row + lines : row - lines;
        const bool fromInside = up ? source <= b : source >= t;
        for (int column = l; column <= rt; ++column) {
            pokeWord(segment, cell(row, column),
                     fromInside ? peekWord(segment, cell(source, column)) : blank);
        }
    }
}

uint8_t EmulatedPc::readPort(uint16_t port) {
    if (port != kCgaStatusPort) {
        return 0xFF;
    }
    // Retraces come and go between reads: two reads outside, two reads inside, and so on.
    inRetrace_ = (statusPortReads_ / 2) % 2 == 1;
    ++statusPortReads_;
    return static_cast<uint8_t>(inRetrace_ ? kCgaStatusRetrace | kCgaStatusVerticalRetrace : 0x00);
}

bool EmulatedPc::takeKeyEvent(KeyEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

void EmulatedPc::biosKeyboard(const KeyEvent& event) {
    uint8_t flags = shiftFlags();
    // An event that carries a character is never treated as a shift key, whatever its scan code.
    if (event.character == 0) {
        for (const ShiftKey& key : kShiftKeys) {
            if (key.scanCode != event.scanCode) {
                continue;
            }
            if (key.toggles) {
                if (event.pressed) {
                    flags ^= key.flag;
                }
            } else if (event.pressed) {
                flags |= key.flag;
            } else {
                flags &= static_cast<uint8_t>(~key.flag);
            }
            setShiftFlags(flags);
            return;
        }
    }
    if (!event.pressed) {
        return;
    }
    // Insert flips its flag but, unlike the shift keys above, goes on into the buffer as a key.
    // The same scan code with a character is ordinary input and leaves the flag alone.
    if (event.scanCode == kScanIns && event.character == 0) {
        setShiftFlags(flags ^ kShiftFlagInsert);
    }
    // The BIOS key word has the scan code in the high byte and the character in the low one: scan
    // code 1Ch with character 0Dh gives 1C0Dh.
    const uint16_t word = static_cast<uint16_t>((event.scanCode << 8) | event.character);
    // While older keys wait in the backlog, a new one must queue behind them even if the buffer
    // has room, or it would overtake them.
    if (buffer_.size() < kKeyBufferCapacity && backlog_.empty()) {
        buffer_.push_back(word);
    } else if (backlog_.size() < kKeyBacklogCapacity) {
        backlog_.push_back(word);
    }
}

bool EmulatedPc::readKey(uint16_t& key) {
    if (buffer_.empty()) {
        return false;
    }
    key = buffer_.front();
    buffer_.pop_front();
    // One key left, so one may move up: the buffer stays full for as long as the backlog has keys,
    // and their order is kept.
    if (!backlog_.empty()) {
        buffer_.push_back(backlog_.front());
        backlog_.pop_front();
    }
    return true;
}

// Both queues must be emptied, or the next reads would bring up old keys from the backlog. Raw
// events not yet taken stay queued.
void EmulatedPc::flushKeys() {
    buffer_.clear();
    backlog_.clear();
}

void EmulatedPc::teletype(uint8_t character) {
    int row = cursorRow(), column = cursorColumn();
    const uint16_t segment = textSegment();
    auto put = [&](int r, int c, uint16_t word) {
        pokeWord(segment, static_cast<uint16_t>((r * kScreenColumns + c) * kBytesPerCell), word);
    };
    switch (character) {
    // The bell character neither draws nor moves the cursor.
    case 7:
        break;
    // Backspace only moves the cursor, stopping at the left edge; the character there is not
    // erased.
    case 8:
        if (column > 0) {
            --column;
        }
        break;
    case 10:
        ++row;
        break;
    case 13:
        column = 0;
        break;
    default:
        // The cell keeps the attribute it already has; only its character changes.
        put(row, column,
            static_cast<uint16_t>(
                (peek(segment,
                      static_cast<uint16_t>((row * kScreenColumns + column) * kBytesPerCell + 1))
                 << 8) |
                character));
        // The wrap comes right after the last column is written, so a character in the bottom
        // right corner scrolls the screen at once.
        if (++column == kScreenColumns) {
            column = 0;
            ++row;
        }
        break;
    }
    if (row == kScreenRows) {
        // The whole screen up one line, the new line in the attribute found on the last one.
        const uint8_t lastAttribute =
            peek(segment, static_cast<uint16_t>(cellOffset(kScreenRows, 1) + 1));
        // AL = 1 asks for one line, the unset cx is the top left corner, and 184Fh is row 24,
        // column 79, the bottom right one.
        const RegisterSet scroll{.ax = kVideoScrollUp + 1,
                                 .bx = static_cast<uint16_t>(lastAttribute << 8),
                                 .dx = 0x184F};
        scrollWindow(true, scroll);
        row = kScreenRows - 1;
    }
    pokeWord(kBiosDataSegment, kBiosCursorPos, static_cast<uint16_t>((row << 8) | column));
}

} // namespace screentools
