// A key loop of another project's program over the installed toolkit, run in a real terminal by
// tests/packaging/key_reader_test.sh. Each key that waitKey gives is shown on row 1 with its
// number, its key string in hexadecimal and what AltKeyChar makes of it; row 2 counts the runs
// of the F1 trap's routine, which is on with the argument "trap". The key "q" ends the program
// with programExit(3).
#include <cstdio>
#include <cstring>

#include <screentools/screentools.h>
#include <screentools/terminal_program.h>
#include <screentools/textconsole.h>

using namespace screentools;

namespace {

int trapRuns = 0;

void show(int row, const char* text) {
    locate(row, 1);
    ByteString line = byteStringOf(text);
    while (line.length < 79) {
        byteStringAppendByte(line, ' ');
    }
    printText(line, false);
}

void countTrapRun() {
    ++trapRuns;
    char line[40];
    std::snprintf(line, sizeof line, "F1 trapped %d", trapRuns);
    show(2, line);
}

} // namespace

int main(int argc, char** argv) {
    const bool trap = argc > 1 && std::strcmp(argv[1], "trap") == 0;
    return runInTerminal("KEYREAD", [trap] {
        clearScreen();
        if (trap) {
            keyTrapEnable();
            keyTrapInstall(countTrapRun);
        }
        show(3, trap ? "ready, F1 trapped" : "ready");
        for (int count = 1;; ++count) {
            const ByteString key = waitKey();
            if (byteStringEqualsText(key, "q")) {
                locate(4, 1); // the shell goes on below the rows shown
                programExit(3);
            }
            char line[80];
            int length = std::snprintf(line, sizeof line, "key %d:", count);
            for (uint8_t i = 0; i < key.length; ++i) {
                length += std::snprintf(line + length, sizeof line - static_cast<size_t>(length),
                                        " %02X", key.bytes[i]);
            }
            const ByteString alt = AltKeyChar(key);
            std::snprintf(line + length, sizeof line - static_cast<size_t>(length), " alt \"%.*s\"",
                          static_cast<int>(alt.length), reinterpret_cast<const char*>(alt.bytes));
            show(1, line);
            checkKeyTrap();
        }
    });
}
