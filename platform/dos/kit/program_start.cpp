// The start of a program built with the kit: the command line is taken from the program segment
// prefix, the machine is set up (heap, interrupt vectors), then the program's own main runs, as
// it does natively. main normally ends through the console (runInTerminal ends with
// programEnd); should it return, its value is the exit status.
#include "dos_machine.h"
#include "machine.h"
#include "pcbios.h"

// The program's main by its symbol, since C++ does not let a program call main.
extern "C" int dosProgramMain(int argc, char** argv) asm("main");

namespace {

using screentools::peekByte;
using screentools::peekWord;

// In the program segment prefix: the segment of the environment, and the command tail (its
// length, then the text after the program's name).
const uint16_t kEnvironmentSegment = 0x2C;
const uint16_t kCommandTail = 0x80;
const uint8_t kTailBytes = 127;
// The program's path as DOS gives it (at most 80 bytes with its NUL), after the environment.
const uint8_t kPathBytes = 80;

char tail[kTailBytes + 1];
char path[kPathBytes];
// The words of a tail of 127 bytes, at most 64, then the program's path first and null last.
char* arguments[64 + 2];

uint16_t programSegment() {
    uint16_t segment; // a .COM's program segment prefix is its one segment
    asm volatile("movw %%cs, %w0" : "=r"(segment));
    return segment;
}

// argv[0]: the path that DOS 3 and later put after the environment's last string and a word
// count, or "" where there is none.
void readProgramPath(uint16_t psp) {
    const uint16_t environment = peekWord(psp, kEnvironmentSegment);
    uint16_t offset = 0;
    while (environment != 0 && offset < 0x7FF0 &&
           (peekByte(environment, offset) != 0 || peekByte(environment, offset + 1) != 0)) {
        ++offset;
    }
    uint8_t length = 0;
    if (environment != 0 && offset < 0x7FF0) {
        for (uint16_t at = offset + 4; length + 1 < kPathBytes; ++at, ++length) {
            const uint8_t byte = peekByte(environment, at);
            if (byte == 0) {
                break;
            }
            path[length] = static_cast<char>(byte);
        }
    }
    path[length] = '\0';
}

// The command tail split into words at spaces and tabs (DOS knows no quoting); returns argc.
int readArguments() {
    const uint16_t psp = programSegment();
    readProgramPath(psp);
    uint8_t length = peekByte(psp, kCommandTail);
    if (length > kTailBytes) {
        length = kTailBytes;
    }
    int count = 0;
    arguments[count++] = path;
    bool inWord = false;
    for (uint8_t i = 0; i < length; ++i) {
        const char c =
            static_cast<char>(peekByte(psp, static_cast<uint16_t>(kCommandTail + 1 + i)));
        if (c == '\r') {
            tail[i] = '\0';
            break;
        }
        const bool blank = c == ' ' || c == '\t';
        tail[i] = blank ? '\0' : c;
        if (!blank && !inWord) {
            arguments[count++] = &tail[i];
        }
        inWord = !blank;
    }
    tail[length] = '\0';
    arguments[count] = nullptr;
    return count;
}

} // namespace

extern "C" [[noreturn]] void dosMain() {
    // First of all: the tail shares its bytes with the DOS transfer area that DOS calls may use.
    const int argc = readArguments();
    screentools::dosStart();
    const int status = dosProgramMain(argc, arguments);
    screentools::machineExit(static_cast<int16_t>(status & 0xFF));
}
