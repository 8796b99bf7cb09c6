// What a terminal can do, as the renderer and the session use it: its colours, and the strings
// of its description that draw, erase, move and give the terminal back.
#pragma once

#include <string>

namespace screentools {

enum class ColourDepth {
    kMonochrome, // no colours: normal, bold, underline, reverse, blink
    kAnsi16,     // the 16 ANSI colours (30-37, 90-97 and 40-47)
    kTrueColour, // the exact PC palette as 24-bit colour
};

// What the terminal's description says it can do, as the strings to send (empty: the terminal
// lacks it). Parameterised strings hold terminfo's %p1%d for their number. The defaults are
// those of xterm.
struct TerminalFeatures {
    bool backColourErase = true; // erasing fills with the current background, not the default
    bool autoMargins = true;     // writing the last column wraps (unless turned off)
    bool eatsNewline = true;     // ... only at the next printable character
    // The terminal's output processing is off (raw mode): a line feed moves down and keeps the
    // column, so it serves as a move down.
    bool newlineKeepsColumn = false;
    std::string clearScreen = "\x1b[H\x1b[2J"; // home and erase the whole screen
    std::string eraseToLineEnd = "\x1b[K";
    std::string eraseCharacters = "\x1b[%p1%dX"; // n cells from the cursor, which stays
    std::string autowrapOff = "\x1b[?7l";
    std::string autowrapOn = "\x1b[?7h";
    std::string cursorHide = "\x1b[?25l";
    std::string cursorShow = "\x1b[?12l\x1b[?25h";
    std::string cursorShape = "\x1b[%p1%d q"; // DECSCUSR
    std::string cursorShapeReset = "\x1b[2 q";
    // Glyphs go as UTF-8 where the terminal takes it; else the line graphics go through the
    // alternate character set (acsc's pairs, switched by smacs and rmacs after enacs) and the
    // rest as the nearest ASCII.
    bool utf8 = true;
    std::string alternateCharacters = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    std::string enterAlternate = "\x1b(0";
    std::string exitAlternate = "\x1b(B";
    std::string enableAlternate;
};

// The string of a capability with one number parameter (%p1%d); empty when it has none.
std::string withParameter(const std::string& capability, int value);

// Bytes that give the terminal back: attributes off, autowrap on, cursor visible in its default
// shape (as far as the terminal has these), at row, column (1-based). Starts with CAN so that an
// escape sequence cut short by a signal ends before them.
std::string terminalRestoreBytes(const TerminalFeatures& features, int row, int column);
inline std::string terminalRestoreBytes(int row, int column) {
    return terminalRestoreBytes(TerminalFeatures(), row, column);
}
// The same for a stop, on a terminal of `rows` rows: the cursor below the PC's screen where the
// terminal has rows below it, else on the cleared screen's top row, so that the shell's lines
// never land over the screen (which a continue repaints).
std::string terminalSuspendBytes(const TerminalFeatures& features, int rows);

} // namespace screentools
