// ARGSTEST.COM: a program built with the DOS kit (with the trace) that shows its command line:
// "ARGC n", then each argument in brackets on a line of its own. With RETURN as its first
// argument it returns 2 from main at once, without the console; with RECURSE it recurses deeper
// than the stack holds, which the kit's stack check ends with "Out of stack space", and with
// RECURSE and a number of levels it recurses that deep, shows "RECURSED" and goes on.
#include <screentools/terminal_program.h>
#include <screentools/textconsole.h>

namespace {

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each level keeps a frame of its own, so a call this deep takes well over the 8 KiB stack.
uint16_t descend(uint16_t levels) {
    volatile uint8_t frame[32] = {};
    frame[0] = static_cast<uint8_t>(levels);
    return levels == 0 ? 0 : static_cast<uint16_t>(descend(levels - 1) + frame[0]);
}

} // namespace

int main(int argc, char** argv) {
    using namespace screentools;
    if (argc > 1 && same(argv[1], "RETURN")) {
        return 2;
    }
    return runInTerminal("ARGSTEST", [argc, argv] {
        clearScreen();
        if (argc > 1 && same(argv[1], "RECURSE")) {
            uint16_t levels = argc > 2 ? 0 : 30000;
            for (const char* digit = argc > 2 ? argv[2] : ""; *digit >= '0' && *digit <= '9';
                 ++digit) {
                levels = static_cast<uint16_t>(levels * 10 + (*digit - '0'));
            }
            printText(byteStringOf(descend(levels) == 0 ? "RECURSED" : "RECURSED DEEP"), true);
        }
        ByteString line = byteStringOf("ARGC ");
        byteStringAppendByte(line, static_cast<uint8_t>('0' + argc));
        printText(line, true);
        for (int i = 0; i <= argc; ++i) {
            line = byteStringOf("[");
            byteStringAppend(line, byteStringOf(argv[i] != nullptr ? argv[i] : "(null)"));
            byteStringAppend(line, byteStringOf("]"));
            printText(line, true);
        }
    });
}
