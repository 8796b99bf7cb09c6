#include "screen_demo.h"
#include "widget_demo.h"

#include <screentools/pc_keys.h>
#include <screentools/pc_screen.h>
#include <screentools/screentools.h>
#include <screentools/terminal_program.h>
#include <screentools/textconsole.h>

namespace screendemo {

using namespace screentools;

namespace {

// Colours of the demo's parts.
constexpr Attribute kDesktop{Colour::kLightBlue, Colour::kBlue};
constexpr Attribute kBar{Colour::kBrightWhite, Colour::kBlue};
constexpr Attribute kStateColours{Colour::kBlack, Colour::kWhite};
constexpr Attribute kAltColours{Colour::kBrightWhite, Colour::kCyan};
constexpr Attribute kDecodedColours{Colour::kYellow, Colour::kCyan};
constexpr Attribute kNoteColours{Colour::kBlack, Colour::kCyan};
constexpr Attribute kLogColours{Colour::kBrightWhite, Colour::kBlack};
constexpr Attribute kPopupColours{Colour::kBrightWhite, Colour::kRed};
constexpr Attribute kPopupNoteColours{Colour::kYellow, Colour::kRed};

// The shift and lock window (single line), the Alt+key window (double line), the key log (a
// window whose text area scrolls up one line per key) and the pop-up over a saved region.
constexpr Rect kStateFrame{3, 36, 3, 12};
constexpr Rect kAltFrame{41, 76, 3, 12};
constexpr Rect kLogFrame{3, 76, 15, 21};
constexpr Rect kPopupFrame{20, 60, 7, 14};
// Inside the log's outline, a column of margin on either side.
const int16_t kLogTextColumn = 2;
constexpr int16_t kLogTextWidth = kLogFrame.width() - 4;

// The title bar, the desktop between and the key bar.
const int16_t kTitleRow = 1, kKeyBarRow = kScreenRows - 1;
// Ctrl+C and Ctrl+Break break the demo off as an interrupt would; the status is the shell's for
// SIGINT (128 + 2).
const uint8_t kStatusInterrupted = 130;
constexpr Key kPopupKey = keys::kF2;
constexpr Key kListKey = keys::kF3;
constexpr Key kInputKey = keys::kF4;
constexpr Key kMessageKey = keys::kF5;

// Text fields of the Alt+key window: its inside's column 2, 32 columns wide.
const int16_t kFieldColumn = 2, kFieldWidth = 32;

const char* const kShiftNames[8] = {"Right Shift", "Left Shift", "Ctrl",      "Alt",
                                    "Scroll Lock", "Num Lock",   "Caps Lock", "Insert"};

void append(ByteString& target, const char* text) {
    byteStringAppend(target, byteStringOf(text));
}

// The key string's bytes in hexadecimal, and a printable character itself in quotes.
void appendKeyString(ByteString& target, const ByteString& key) {
    for (uint8_t i = 0; i < key.length; ++i) {
        if (i != 0) {
            append(target, " ");
        }
        byteStringAppend(target, hexadecimal(key.bytes[i], 2));
    }
    if (key.length == 1 && key.bytes[0] >= 32 && key.bytes[0] < 127) {
        append(target, " '");
        byteStringAppendByte(target, key.bytes[0]);
        append(target, "'");
    }
}

// AltKeyChar's answer in quotes.
void appendDecoded(ByteString& target, const ByteString& key) {
    append(target, "\"");
    byteStringAppend(target, AltKeyChar(key));
    append(target, "\"");
}

void drawDesktop() {
    setColour(kDesktop);
    clearScreen();
    FillRegion(Rect{1, kScreenColumns, kTitleRow + 1, kKeyBarRow - 1}, "\xB0");

    ByteString title = byteStringOf(" screentools demo        video card: ");
    byteStringAppend(title, VideoCardName());
    printField({kTitleRow, 1}, kScreenColumns, kBar, title);
    printField({kKeyBarRow, 1}, kScreenColumns, kBar,
               " Try keys and Alt+keys.  F2 pop-up  F3 list  F4 input  F5 message  Esc quit");
    // Both bars get black on white in video RAM, over what was printed.
    RecolourRegion(Rect{1, kScreenColumns, kTitleRow, kTitleRow}, Colour::kBlack, Colour::kWhite);
    RecolourRegion(Rect{1, kScreenColumns, kKeyBarRow, kKeyBarRow}, Colour::kBlack, Colour::kWhite);
}

void drawAltWindow(const Window& window) {
    window.printTitle(" Alt+key decoder ");
    window.printField({2, kFieldColumn}, kFieldWidth, "Key string   (none yet)");
    window.printField({4, kFieldColumn}, kFieldWidth, kDecodedColours,
                      byteStringOf("AltKeyChar   \"\""));
    window.printField({6, kFieldColumn}, kFieldWidth, kNoteColours,
                      byteStringOf("Decoded from the key string's"));
    window.printField({7, kFieldColumn}, kFieldWidth, kNoteColours,
                      byteStringOf("last byte; empty when it is no"));
    window.printField({8, kFieldColumn}, kFieldWidth, kNoteColours, byteStringOf("Alt+key code."));
}

// The shift state as ShiftKeyDown reports it, one line per bit, held keys and locks that are
// on highlighted.
void showShiftState(const Window& window) {
    const Rect inside = window.inside();
    for (int16_t bit = 0; bit < 8; ++bit) {
        const bool on = ShiftKeyDown(bit) != 0;
        const bool lock = bit >= 4;
        // " n  name         state", the name in 13 columns.
        ByteString line = byteStringOf(" ");
        byteStringAppend(line, decimal(bit));
        append(line, "  ");
        const ByteString name = byteStringOf(kShiftNames[bit]);
        byteStringAppend(line, name);
        byteStringAppend(line, byteStringRepeat(' ', 13 - name.length));
        append(line, on ? (lock ? "on" : "held") : "-");
        const int16_t row = static_cast<int16_t>(bit + 1);
        window.printField({row, 1}, inside.width(), line);
        if (on) {
            const int16_t screenRow = static_cast<int16_t>(inside.top + bit);
            RecolourRegion(Rect{inside.left, inside.right, screenRow, screenRow},
                           Colour::kBrightWhite, Colour::kRed);
        }
    }
}

void showKey(const Window& altWindow, const Window& logWindow, const ByteString& key) {
    ByteString shown = byteStringOf("Key string   ");
    appendKeyString(shown, key);
    altWindow.printField({2, kFieldColumn}, kFieldWidth, shown);
    shown = byteStringOf("AltKeyChar   ");
    appendDecoded(shown, key);
    altWindow.printField({4, kFieldColumn}, kFieldWidth, kDecodedColours, shown);

    // One line more in the log: the old lines move up and the freed bottom line is blank.
    const Rect inside = logWindow.inside();
    const Rect text{static_cast<int16_t>(inside.left + kLogTextColumn - 1),
                    static_cast<int16_t>(inside.left + kLogTextColumn + kLogTextWidth - 2),
                    inside.top, inside.bottom};
    ScrollRegion(text, 1, Colour::kBlack);
    ByteString line = byteStringOf("key string ");
    appendKeyString(line, key);
    append(line, "   AltKeyChar ");
    appendDecoded(line, key);
    logWindow.printField({inside.height(), kLogTextColumn}, kLogTextWidth, line);
}

bool isQuitKey(const Key& key) {
    return key == keys::kEsc || key == keys::ctrl('C') || key == keys::kCtrlBreak;
}

// The pop-up over what it covers, until F2 (then no key) or a key that quits (that key); the
// screen under it comes back as it goes.
Key showPopup() {
    const Window popup(kPopupFrame, {kPopupColours, BoxStyle::character('*')});
    // Its text two columns in from the outline.
    const int16_t width = kPopupFrame.width() - 6;
    popup.printField({2, 3}, width, "This pop-up covers a saved region.");
    popup.printField({4, 3}, width, kPopupNoteColours, byteStringOf("F2 puts the screen back."));
    for (;;) {
        const Key key = waitKey();
        if (key == kPopupKey) {
            return Key();
        }
        if (isQuitKey(key)) {
            return key;
        }
    }
}

// A full-screen program's end: the screen cleared in the console's start colours and, once the
// terminal is given back, the terminal cleared too, so that the shell's prompt comes at the top
// with the cursor shown.
[[noreturn]] void finish(const Key& key) {
    setColour(Attribute{Colour::kWhite, Colour::kBlack});
    clearScreen();
    clearTerminalAtProgramEnd();
    programExit(key == keys::kEsc ? 0 : kStatusInterrupted);
}

} // namespace

void runScreenDemo() {
    drawDesktop();
    const Window stateWindow(kStateFrame, {kStateColours, BoxStyle::single()});
    stateWindow.printTitle(" Shift state at the last key ");
    const Window altWindow(kAltFrame, {kAltColours, BoxStyle::doubleLine()});
    drawAltWindow(altWindow);
    const Window logWindow(kLogFrame, {kLogColours, BoxStyle::single()});
    logWindow.printTitle(" Key log ");
    showShiftState(stateWindow);

    for (;;) {
        // The console hands the BIOS one key at a time, so the shift state read right after a
        // key is the one it was pressed with.
        const ByteString keyString = waitKey();
        const Key key = keyString;
        if (isQuitKey(key)) {
            finish(key);
        }
        if (key == kPopupKey) {
            const Key quit = showPopup();
            if (!quit.none()) {
                finish(quit);
            }
        } else if (key == kListKey) {
            showListDemo();
        } else if (key == kInputKey) {
            showInputDemo();
        } else if (key == kMessageKey) {
            showMessageDemo();
        } else {
            showShiftState(stateWindow);
            showKey(altWindow, logWindow, keyString);
        }
    }
}

} // namespace screendemo
