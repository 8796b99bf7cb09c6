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
    if (before.find('%') != std::string::npos || after.find('%') != std::string::npos) {
        return {}; // a form this renderer does not expand
    }
    return before + std::to_string(value) + after;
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
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + 'H';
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

} // namespace screentools
