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
const int16_t kBlack = 0, kBlue = 1, kCyan = 3, kRed = 4, kWhite = 7, kLightBlue = 9, kYellow = 14,
              kBrightWhite = 15;

// The shift and lock window (single line) and the Alt+key window (double line).
const int16_t kStateLeft = 3, kStateRight = 36, kStateTop = 3, kStateBottom = 12;
const int16_t kAltLeft = 41, kAltRight = 76, kAltTop = 3, kAltBottom = 12;
// The key log: a window whose inside scrolls up one line per key.
const int16_t kLogLeft = 3, kLogRight = 76, kLogTop = 15, kLogBottom = 21;
const int16_t kLogTextLeft = kLogLeft + 2, kLogTextRight = kLogRight - 2;
const int16_t kLogTextTop = kLogTop + 1, kLogTextBottom = kLogBottom - 1;
// The pop-up and the region saved under it (the window and its shadow).
const int16_t kPopupLeft = 20, kPopupRight = 60, kPopupTop = 7, kPopupBottom = 14;
const int16_t kSavedRight = kPopupRight + 2, kSavedBottom = kPopupBottom + 1;
const int16_t kPopupSlot = 1;

// The title bar, the desktop between and the key bar.
const int16_t kTitleRow = 1, kKeyBarRow = kScreenRows - 1;
// Ctrl+C and Ctrl+Break break the demo off as an interrupt would; the status is the shell's for
// SIGINT (128 + 2).
const uint8_t kStatusInterrupted = 130;
const uint8_t kScanPopupKey = functionKeyScan(2);
const uint8_t kScanListKey = functionKeyScan(3);
const uint8_t kScanInputKey = functionKeyScan(4);
const uint8_t kScanMessageKey = functionKeyScan(5);

const char* const kShiftNames[8] = {"Right Shift", "Left Shift", "Ctrl",      "Alt",
                                    "Scroll Lock", "Num Lock",   "Caps Lock", "Insert"};

// Prints text at row, column in the given colours, cut or padded with spaces to width, with no
// line end (so nothing scrolls).
void printAt(int16_t row, int16_t column, const ByteString& text, int16_t width, int16_t foreground,
             int16_t background) {
    ByteString line = {};
    for (uint8_t i = 0; i < text.length && line.length < width; ++i) {
        byteStringAppendByte(line, text.bytes[i]);
    }
    while (line.length < width) {
        byteStringAppendByte(line, static_cast<uint8_t>(' '));
    }
    setColour(foreground, background);
    locate(row, column);
    printText(line, false);
}

void printAt(int16_t row, int16_t column, const char* text, int16_t width, int16_t foreground,
             int16_t background) {
    printAt(row, column, byteStringOf(text), width, foreground, background);
}

void append(ByteString& target, const char* text) {
    byteStringAppend(target, byteStringOf(text));
}

void appendHexByte(ByteString& target, uint8_t byte) {
    const char* const digits = "0123456789ABCDEF";
    byteStringAppendByte(target, static_cast<uint8_t>(digits[byte >> 4]));
    byteStringAppendByte(target, static_cast<uint8_t>(digits[byte & 0x0F]));
}

// The key string's bytes in hexadecimal, and a printable character itself in quotes.
void appendKeyString(ByteString& target, const ByteString& key) {
    for (uint8_t i = 0; i < key.length; ++i) {
        if (i != 0) {
            append(target, " ");
        }
        appendHexByte(target, key.bytes[i]);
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
    setColour(kLightBlue, kBlue);
    clearScreen();
    FillRegion(1, kScreenColumns, kTitleRow + 1, kKeyBarRow - 1, byteStringOf("\xB0"));

    ByteString title = byteStringOf(" screentools demo        video card: ");
    byteStringAppend(title, VideoCardName());
    printAt(kTitleRow, 1, title, kScreenColumns, kBrightWhite, kBlue);
    printAt(kKeyBarRow, 1,
            " Try keys and Alt+keys.  F2 pop-up  F3 list  F4 input  F5 message  Esc quit",
            kScreenColumns, kBrightWhite, kBlue);
    // Both bars get black on white in video RAM, over what was printed.
    RecolourRegion(1, kScreenColumns, kTitleRow, kTitleRow, kBlack, kWhite);
    RecolourRegion(1, kScreenColumns, kKeyBarRow, kKeyBarRow, kBlack, kWhite);
}

void drawStateWindow() {
    OpenWindow(kStateLeft, kStateRight, kStateTop, kStateBottom, 1, 1, kBlack, kWhite);
    printAt(kStateTop, kStateLeft + 2, " Shift state at the last key ", 29, kBlack, kWhite);
}

void drawAltWindow() {
    OpenWindow(kAltLeft, kAltRight, kAltTop, kAltBottom, 1, 2, kBrightWhite, kCyan);
    printAt(kAltTop, kAltLeft + 2, " Alt+key decoder ", 17, kBrightWhite, kCyan);
    printAt(kAltTop + 2, kAltLeft + 2, "Key string   (none yet)", 32, kBrightWhite, kCyan);
    printAt(kAltTop + 4, kAltLeft + 2, "AltKeyChar   \"\"", 32, kYellow, kCyan);
    printAt(kAltTop + 6, kAltLeft + 2, "Decoded from the key string's", 32, kBlack, kCyan);
    printAt(kAltTop + 7, kAltLeft + 2, "last byte; empty when it is no", 32, kBlack, kCyan);
    printAt(kAltTop + 8, kAltLeft + 2, "Alt+key code.", 32, kBlack, kCyan);
}

void drawLogWindow() {
    OpenWindow(kLogLeft, kLogRight, kLogTop, kLogBottom, 1, 1, kBrightWhite, kBlack);
    printAt(kLogTop, kLogLeft + 2, " Key log ", 9, kBrightWhite, kBlack);
}

// The shift state as ShiftKeyDown reports it, one line per bit, held keys and locks that are
// on highlighted.
void showShiftState() {
    const int16_t left = kStateLeft + 1, right = kStateRight - 1;
    for (int16_t bit = 0; bit < 8; ++bit) {
        const bool on = ShiftKeyDown(bit) != 0;
        const bool lock = bit >= 4;
        const int16_t row = static_cast<int16_t>(kStateTop + 1 + bit);
        // " n  name         state", the name in 12 columns.
        ByteString line = byteStringOf(" ");
        byteStringAppendByte(line, static_cast<uint8_t>('0' + bit));
        append(line, "  ");
        const ByteString name = byteStringOf(kShiftNames[bit]);
        byteStringAppend(line, name);
        byteStringAppend(line, byteStringRepeat(static_cast<uint8_t>(' '),
                                                static_cast<uint8_t>(13 - name.length)));
        append(line, on ? (lock ? "on" : "held") : "-");
        printAt(row, left, line, right - left + 1, kBlack, kWhite);
        if (on) {
            RecolourRegion(left, right, row, row, kBrightWhite, kRed);
        }
    }
}

void showKey(const ByteString& key) {
    ByteString shown = byteStringOf("Key string   ");
    appendKeyString(shown, key);
    printAt(kAltTop + 2, kAltLeft + 2, shown, 32, kBrightWhite, kCyan);
    shown = byteStringOf("AltKeyChar   ");
    appendDecoded(shown, key);
    printAt(kAltTop + 4, kAltLeft + 2, shown, 32, kYellow, kCyan);

    // One line more in the log: the old lines move up and the freed bottom line is blank.
    const int16_t up = 1;
    ScrollRegion(kLogTextLeft, kLogTextRight, kLogTextTop, kLogTextBottom, up, kBlack);
    ByteString line = byteStringOf("key string ");
    appendKeyString(line, key);
    append(line, "   AltKeyChar ");
    appendDecoded(line, key);
    printAt(kLogTextBottom, kLogTextLeft, line, kLogTextRight - kLogTextLeft + 1, kBrightWhite,
            kBlack);
}

// Saves what lies under the pop-up and its shadow, then opens the pop-up over it.
void openPopup() {
    SaveRegion(kPopupLeft, kSavedRight, kPopupTop, kSavedBottom, kPopupSlot);
    OpenWindow(kPopupLeft, kPopupRight, kPopupTop, kPopupBottom, 1, 0, kBrightWhite, kRed);
    // An outline of one repeated character.
    DrawBox(kPopupLeft, kPopupRight, kPopupTop, kPopupBottom, '*');
    const int16_t textLeft = kPopupLeft + 3, width = kPopupRight - kPopupLeft - 5;
    printAt(kPopupTop + 2, textLeft, "This pop-up covers a saved region.", width, kBrightWhite,
            kRed);
    printAt(kPopupTop + 4, textLeft, "F2 puts the screen back.", width, kYellow, kRed);
}

void closePopup() {
    RestoreRegion(kPopupLeft, kSavedRight, kPopupTop, kSavedBottom, kPopupSlot);
}

bool isExtendedKey(const ByteString& key, uint8_t scanCode) {
    return key.length == 2 && key.bytes[0] == 0 && key.bytes[1] == scanCode;
}

bool isCharacter(const ByteString& key, uint8_t character) {
    return key.length == 1 && key.bytes[0] == character;
}

// A full-screen program's end: the screen cleared in the console's start colours and, once the
// terminal is given back, the terminal cleared too, so that the shell's prompt comes at the top
// with the cursor shown.
[[noreturn]] void finish(uint8_t status) {
    setColour(kWhite, kBlack);
    clearScreen();
    clearTerminalAtProgramEnd();
    programExit(status);
}

} // namespace

void runScreenDemo() {
    drawDesktop();
    drawStateWindow();
    drawAltWindow();
    drawLogWindow();
    showShiftState();

    bool popupOpen = false;
    for (;;) {
        // The console hands the BIOS one key at a time, so the shift state read right after a
        // key is the one it was pressed with.
        const ByteString key = waitKey();
        const bool esc = isCharacter(key, kCharEsc);
        const bool ctrlBreak = isExtendedKey(key, static_cast<uint8_t>(kKeyCtrlBreak >> 8));
        if (esc || isCharacter(key, kCharCtrlC) || ctrlBreak) {
            if (popupOpen) {
                closePopup();
            }
            finish(esc ? 0 : kStatusInterrupted);
        }
        if (isExtendedKey(key, kScanPopupKey)) {
            if (popupOpen) {
                closePopup();
            } else {
                openPopup();
            }
            popupOpen = !popupOpen;
        } else if (!popupOpen && isExtendedKey(key, kScanListKey)) {
            showListDemo();
        } else if (!popupOpen && isExtendedKey(key, kScanInputKey)) {
            showInputDemo();
        } else if (!popupOpen && isExtendedKey(key, kScanMessageKey)) {
            showMessageDemo();
        } else if (!popupOpen) {
            showShiftState();
            showKey(key);
        }
    }
}

} // namespace screendemo
