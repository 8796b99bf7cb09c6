/*
 * Expands one-number capability strings and builds the bytes that hand the terminal back, the form
 * for a stop extending the form for the end.
 */
#include "terminal_features.h"

#include <algorithm>

#include "pc_screen.h"

namespace screentools {

std::string withParameter(const std::string& capability, int value) {
    static const std::string kNumber = "%p1%d";
    const size_t at = capability.find(kNumber);
    if (at == std::string::npos) {
        return {};
    }
    const std::string before = capability.substr(0, at);
    const std::string after = capability.substr(at + kNumber.size());
    // Any further percent sign, even an escaped %%, rejects the whole string; "\x1b[%p1%dX" with 5
    // gives "\x1b[5X".
    if (before.find('%') != std::string::npos || after.find('%') != std::string::npos) {
        return {}; // a form this renderer does not expand
    }
    return before + std::to_string(value) + after;
}

std::string terminalRestoreBytes(const TerminalFeatures& features, int row, int column) {
    std::string bytes = "\x18\x1b[0m";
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
    return bytes + "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + 'H';
}

std::string terminalSuspendBytes(const TerminalFeatures& features, int rows) {
    // With a 25-row screen, 40 terminal rows put the cursor on row 26; 20 rows and no clear
    // string, on row 20.
    if (rows > kScreenRows || features.clearScreen.empty()) {
        return terminalRestoreBytes(features, std::min(rows, kScreenRows + 1), 1);
    }
    // Clearing comes after the attribute reset, as erasing may fill with the current background.
    return terminalRestoreBytes(features, 1, 1) + features.clearScreen;
}

} // namespace screentools
