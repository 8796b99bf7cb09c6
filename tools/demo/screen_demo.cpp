#include "screen_demo.h"

#include <cstdio>
#include <string>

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

const uint8_t kCharEsc = 0x1B;
// Ctrl+C (character 3) and Ctrl+Break (the extended key of scan code 0) break the demo off as an
// interrupt would; the status is the shell's for SIGINT (128 + 2).
const uint8_t kCharCtrlC = 0x03;
const uint8_t kScanCtrlBreak = 0x00;
const uint8_t kStatusInterrupted = 130;
const uint8_t kScanF2 = 0x3C;

const char* const kShiftNames[8] = {"Right Shift", "Left Shift", "Ctrl",      "Alt",
                                    "Scroll Lock", "Num Lock",   "Caps Lock", "Insert"};

// Prints text at row, column in the given colours, padded with spaces to width, with no line
// end (so nothing scrolls).
void printAt(int16_t row, int16_t column, const std::string& text, int16_t width,
             int16_t foreground, int16_t background) {
    std::string line = text.substr(0, static_cast<size_t>(width));
    line.resize(static_cast<size_t>(width), ' ');
    setColour(foreground, background);
    locate(row, column);
    printText(byteStringOf(line.c_str()), false);
}

std::string hexByte(uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string toText(const ByteString& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.bytes), bytes.length);
}

std::string describeKeyString(const ByteString& key) {
    std::string text;
    for (uint8_t i = 0; i < key.length; ++i) {
        text += (i == 0 ? "" : " ") + hexByte(key.bytes[i]);
    }
    if (key.length == 1 && key.bytes[0] >= 32 && key.bytes[0] < 127) {
        text += std::string(" '") + static_cast<char>(key.bytes[0]) + "'";
    }
    return text;
}

void drawDesktop() {
    setColour(kLightBlue, kBlue);
    clearScreen();
    FillRegion(1, 80, 2, 23, byteStringOf("\xB0"));

    const ByteString card = VideoCardName();
    printAt(1, 1, " screentools demo        video card: " + toText(card), 80, kBrightWhite, kBlue);
    printAt(24, 1, " Press keys, try Alt+letters and Alt+digits.   F2 pop-up   Esc quit", 80,
            kBrightWhite, kBlue);
    // Both bars get black on white in video RAM, over what was printed.
    RecolourRegion(1, 80, 1, 1, kBlack, kWhite);
    RecolourRegion(1, 80, 24, 24, kBlack, kWhite);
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
        char line[40];
        std::snprintf(line, sizeof line, " %d  %-12s %s", bit, kShiftNames[bit],
                      on ? (lock ? "on" : "held") : "-");
        printAt(row, left, line, right - left + 1, kBlack, kWhite);
        if (on) {
            RecolourRegion(left, right, row, row, kBrightWhite, kRed);
        }
    }
}

void showKey(const ByteString& key) {
    const std::string decoded = "\"" + toText(AltKeyChar(key)) + "\"";
    printAt(kAltTop + 2, kAltLeft + 2, "Key string   " + describeKeyString(key), 32, kBrightWhite,
            kCyan);
    printAt(kAltTop + 4, kAltLeft + 2, "AltKeyChar   " + decoded, 32, kYellow, kCyan);

    // One line more in the log: the old lines move up and the freed bottom line is blank.
    const int16_t up = 1;
    ScrollRegion(kLogTextLeft, kLogTextRight, kLogTextTop, kLogTextBottom, up, kBlack);
    printAt(kLogTextBottom, kLogTextLeft,
            "key string " + describeKeyString(key) + "   AltKeyChar " + decoded,
            kLogTextRight - kLogTextLeft + 1, kBrightWhite, kBlack);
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
        if (esc || isCharacter(key, kCharCtrlC) || isExtendedKey(key, kScanCtrlBreak)) {
            if (popupOpen) {
                closePopup();
            }
            finish(esc ? 0 : kStatusInterrupted);
        }
        if (isExtendedKey(key, kScanF2)) {
            if (popupOpen) {
                closePopup();
            } else {
                openPopup();
            }
            popupOpen = !popupOpen;
        } else if (!popupOpen) {
            showShiftState();
            showKey(key);
        }
    }
}

} // namespace screendemo
