// The terminal front end when standard output is not a terminal: the program's standard output
// as it comes, with the PC's CR LF line ends as LF, and the final screen as plain lines.
#include <string>

#include "cp437.h"
#include "line_graphics.h"
#include "pc_screen.h"
#include "terminal_front_end.h"
#include "terminal_session.h"

namespace screentools {

void TerminalFrontEnd::writePlain(const char* bytes, size_t length) {
    if (options_.writer) {
        options_.writer(std::string(bytes, length));
    } else {
        writeOrNote(bytes, length);
    }
}

void TerminalFrontEnd::standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
    if (options_.outputIsTerminal) {
        for (size_t i = 0; i < length; ++i) {
            pc.teletype(bytes[i]);
        }
        return;
    }
    // Plain text: the PC's CR LF line ends become LF.
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (pendingCarriageReturn_) {
            pendingCarriageReturn_ = false;
            if (c != '\n') {
                text += '\r';
            }
        }
        if (c == '\r') {
            pendingCarriageReturn_ = true;
        } else {
            text += c;
        }
    }
    writePlain(text.data(), text.size());
}

void TerminalFrontEnd::finishPlain(EmulatedPc& pc) {
    std::string text;
    if (pendingCarriageReturn_) {
        text += '\r';
        pendingCarriageReturn_ = false;
    }
    // The final screen as plain lines: UTF-8, or the nearest ASCII where the locale has another
    // character set.
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string line;
        size_t kept = 0;
        for (int column = 1; column <= kScreenColumns; ++column) {
            const uint8_t c = pc.charAt(row, column);
            if (c == 0x00 || c == 0x20 || c == 0xFF) {
                line += ' ';
            } else {
                line += options_.features.utf8 ? cp437ToUtf8(c) : std::string(1, nearestAscii(c));
                kept = line.size();
            }
        }
        line.resize(kept);
        text += line + "\n";
    }
    writePlain(text.data(), text.size());
    terminalSessionEnd();
}

} // namespace screentools
