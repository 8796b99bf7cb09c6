// TOOLTEST.COM: the toolkit on the real PC, for the DOSBox tests (built with the trace of
// dos_trace.cpp, whose page dumps the tests read).
//
// Without arguments: a shadowed window over a shaded backdrop (snapshot 1), overwritten
// (snapshot 2), restored from slot 3 in place and copied through slot 100 to columns 50-70;
// five lines in rows 15-19 scrolled up by two; the snow flag in row 24; then a wait that any
// key going down ends, after which row 25 shows ShiftKeyDown for bits 0-3.
// With "SLOTS": saves the whole screen into one slot after another until the heap runs out,
// showing the number saved so far before each save (the end is the fatal "Out of memory"),
// and the largest free block at the start in row 2.
// With "BREAK": issues INT 1Bh, as the BIOS does for Ctrl+Break, then asks for a number.
// With "TRAP": the F1 trap on (no routine), then waits of 10 seconds until the BIOS keyboard
// buffer holds a key; row 1 then shows every key word it holds ("KEYS 2D78" for an x alone),
// so that a trapped F1 that reached the buffer shows there.
// With "READ": the F1 trap on (no routine), then the console's key reader: row 1 shows the key
// string of each key that waitKey gives ("READ 78 00 2D" for x, then Alt+X) until Esc, which
// ends the program through programExit(3).
// With "MIDNIGHT": sets the BIOS tick count to 20 ticks before midnight, waits 3 seconds (55
// ticks) and shows the count after the wait in row 1 in hexadecimal ("TICKS 00000023"). DOSBox
// counts on past midnight, so an INT 1Ch handler of the probe starts the count again from 0
// there, as the BIOS of a PC does.
// With "CRITICAL": issues INT 24h as DOS does for a critical error that may be failed, one that
// may only be ignored and one that may be neither, writes the handler's answers (AL) to
// standard output ("AL 3 0 3") and ends at once through DOS, as DOS's abort of the program does
// after the last, leaving the vectors as the handler left them.
// With "VECTORS": writes the vectors of INT 09h, 1Bh, 1Ch, 23h and 24h to standard output,
// before hooking any, and ends; run before and after another program, it shows what that one
// left.
#include "adapter_detection.h"
#include "dos_heap.h"
#include "dos_machine.h"
#include "drawing.h"
#include "keyboard_helpers.h"
#include "machine.h"
#include "pcbios.h"
#include "save_slots.h"
#include "scrolling.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

namespace {

const int16_t kSlots[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,
                          100, 101, 150, 151, 200, 300, 400, 800, 1000};

// The program's command tail (PSP offset 80h: its length, then the text) holds `word`.
bool commandTailHas(const char* word) {
    uint16_t psp; // a .COM's program segment prefix is its one segment
    asm volatile("movw %%cs, %w0" : "=r"(psp));
    const uint8_t length = peekByte(psp, 0x80);
    for (uint8_t start = 1; start <= length; ++start) {
        uint8_t i = 0;
        while (word[i] != '\0' && start + i <= length &&
               (peekByte(psp, static_cast<uint16_t>(0x80 + start + i)) & 0xDF) == word[i]) {
            ++i;
        }
        if (word[i] == '\0') {
            return true;
        }
    }
    return false;
}

void printNumber(int16_t value) {
    ByteString text = byteStringOf("");
    if (value < 0) {
        byteStringAppendByte(text, '-');
        value = static_cast<int16_t>(-value);
    }
    char digits[6];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<int16_t>(value / 10);
    } while (value != 0);
    while (count > 0) {
        byteStringAppendByte(text, static_cast<uint8_t>(digits[--count]));
    }
    printText(text, false);
}

[[noreturn]] void screenProbe() {
    clearScreen();
    setColour(3, 1);
    FillRegion(1, 80, 1, 23, byteStringOf("\xB0"));
    OpenWindow(10, 30, 5, 12, 1, 2, 15, 4);
    locate(8, 13);
    printText(byteStringOf("Shadowed window"), false);
    dosTrace(kTraceSnapshot, 1);

    SaveRegion(10, 30, 5, 12, 3);
    setColour(14, 2);
    FillRegion(10, 30, 5, 12, byteStringOf("X"));
    dosTrace(kTraceSnapshot, 2);
    RestoreRegion(10, 30, 5, 12, 3);
    SaveRegion(10, 30, 5, 12, 100);
    RestoreRegion(50, 70, 5, 12, 100);

    setColour(7, 0);
    for (int16_t line = 1; line <= 5; ++line) {
        locate(static_cast<int16_t>(14 + line), 1);
        printText(byteStringOf("LINE"), false);
        printNumber(line);
    }
    ScrollRegion(1, 10, 15, 19, 2, 2);

    locate(24, 1);
    printText(byteStringOf("SNOW="), false);
    printNumber(cgaSnowFlag);
    sleepSeconds(10);
    locate(25, 1);
    printText(byteStringOf("SHIFT="), false);
    for (int16_t bit = 0; bit <= 3; ++bit) {
        printNumber(static_cast<int16_t>(-ShiftKeyDown(bit)));
    }
    programEnd();
}

[[noreturn]] void slotsProbe() {
    locate(2, 1);
    printText(byteStringOf("HEAP "), false);
    printNumber(static_cast<int16_t>(heapLargestFree()));
    for (int16_t saved = 0;; ++saved) {
        locate(1, 1);
        printText(byteStringOf("SAVED "), false);
        printNumber(saved);
        if (saved == static_cast<int16_t>(sizeof kSlots / sizeof kSlots[0])) {
            programEnd();
        }
        SaveRegion(1, 80, 1, 25, kSlots[saved]);
    }
}

[[noreturn]] void breakProbe() {
    clearScreen();
    int16_t number = 0x1B;
    RegisterSet registers = {};
    callInterrupt(number, registers, registers);
    inputInteger(byteStringOf("NUMBER? "));
    programEnd();
}

bool biosHasKey() {
    int16_t number = 0x16;
    RegisterSet registers{.ax = 0x0100};
    callInterrupt(number, registers, registers);
    return (registers.flags & 0x0040) == 0; // ZF clear: a key is waiting
}

void printHex(uint32_t value, int8_t digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    ByteString text = byteStringOf(" ");
    for (int8_t shift = static_cast<int8_t>(4 * (digits - 1)); shift >= 0;
         shift = static_cast<int8_t>(shift - 4)) {
        byteStringAppendByte(text, static_cast<uint8_t>(kDigits[(value >> shift) & 15]));
    }
    printText(text, false);
}

// INT 1Ch, called by the BIOS after each tick: the count goes back to 0 at midnight.
extern "C" void probeMidnightHandler();
asm(R"(
    .pushsection .text.probeMidnightHandler, "ax"
    .code16
probeMidnightHandler:
    push %ds
    push %ax
    mov $0x40, %ax
    mov %ax, %ds
    cmpl $0x1800B0, 0x6C
    jb 1f
    movl $0, 0x6C
    movb $1, 0x70
1:
    pop %ax
    pop %ds
    iret
    .code16gcc
    .popsection
)");

void setVector(uint8_t number, uint16_t offset, uint16_t segment) {
    disableInterrupts();
    pokeWord(0, static_cast<uint16_t>(number * 4), offset);
    pokeWord(0, static_cast<uint16_t>(number * 4 + 2), segment);
    enableInterrupts();
}

[[noreturn]] void midnightProbe() {
    const uint32_t start = 0x1800B0 - 20;
    clearScreen();
    const uint16_t oldOffset = peekWord(0, 0x1C * 4);
    const uint16_t oldSegment = peekWord(0, 0x1C * 4 + 2);
    uint16_t segment;
    asm volatile("movw %%cs, %w0" : "=r"(segment));
    setVector(0x1C, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(probeMidnightHandler)),
              segment);
    disableInterrupts();
    pokeWord(kBiosDataSegment, kBiosTickCount, static_cast<uint16_t>(start));
    pokeWord(kBiosDataSegment, kBiosTickCount + 2, static_cast<uint16_t>(start >> 16));
    enableInterrupts();
    sleepSeconds(3);
    disableInterrupts();
    const uint32_t now =
        peekWord(kBiosDataSegment, kBiosTickCount) |
        (static_cast<uint32_t>(peekWord(kBiosDataSegment, kBiosTickCount + 2)) << 16);
    enableInterrupts();
    setVector(0x1C, oldOffset, oldSegment);
    printText(byteStringOf("TICKS"), false);
    printHex(now, 8);
    programEnd();
}

[[noreturn]] void trapProbe() {
    clearScreen();
    keyTrapEnable();
    do {
        sleepSeconds(10);
    } while (!biosHasKey());
    printText(byteStringOf("KEYS"), false);
    uint16_t key = 0;
    while (machineReadKey(key)) {
        printHex(key, 4);
    }
    programEnd();
}

[[noreturn]] void readProbe() {
    clearScreen();
    keyTrapEnable();
    printText(byteStringOf("READ"), false);
    for (;;) {
        const ByteString key = waitKey();
        if (byteStringEqualsText(key, "\x1B")) {
            programExit(3);
        }
        for (uint8_t i = 0; i < key.length; ++i) {
            printHex(key.bytes[i], 2);
        }
    }
}

[[noreturn]] void criticalProbe() {
    static const uint8_t kAllowed[] = {0x08, 0x20, 0x00}; // AH: fail, ignore, neither allowed
    char line[] = "AL 0 0 0\r\n";
    for (uint8_t i = 0; i < sizeof kAllowed; ++i) {
        int16_t number = 0x24;
        // DI 02h: drive not ready.
        RegisterSet registers{.ax = static_cast<uint16_t>(kAllowed[i] << 8), .di = 0x02};
        callInterrupt(number, registers, registers);
        line[3 + 2 * i] = static_cast<char>('0' + (registers.ax & 0xFF));
    }
    machineWriteStandardOutput(reinterpret_cast<const uint8_t*>(line), sizeof line - 1);
    RegisterSet end{.ax = 0x4C00};
    dosCall(end);
    for (;;) {
    }
}

[[noreturn]] void vectorsProbe() {
    static const char kDigits[] = "0123456789ABCDEF";
    static const uint8_t kVectors[] = {0x09, 0x1B, 0x1C, 0x23, 0x24};
    char line[10 * sizeof kVectors + 2];
    uint8_t n = 0;
    for (uint8_t vector : kVectors) {
        const uint16_t parts[2] = {peekWord(0, static_cast<uint16_t>(vector * 4 + 2)),
                                   peekWord(0, static_cast<uint16_t>(vector * 4))};
        for (uint8_t part = 0; part < 2; ++part) { // segment:offset
            for (int8_t shift = 12; shift >= 0; shift = static_cast<int8_t>(shift - 4)) {
                line[n++] = kDigits[(parts[part] >> shift) & 15];
            }
            line[n++] = part == 0 ? ':' : ' ';
        }
    }
    line[n++] = '\r';
    line[n++] = '\n';
    machineWriteStandardOutput(reinterpret_cast<const uint8_t*>(line), n);
    // Straight to DOS: nothing was hooked, and the trace is left to the program under test.
    RegisterSet end{.ax = 0x4C00};
    dosCall(end);
    for (;;) {
    }
}

} // namespace

extern "C" [[noreturn]] void dosMain() {
    if (commandTailHas("VECTORS")) {
        vectorsProbe();
    }
    dosStart();
    runInTerminal("TOOLTEST", [] {
        if (commandTailHas("SLOTS")) {
            slotsProbe();
        }
        if (commandTailHas("BREAK")) {
            breakProbe();
        }
        if (commandTailHas("MIDNIGHT")) {
            midnightProbe();
        }
        if (commandTailHas("CRITICAL")) {
            criticalProbe();
        }
        if (commandTailHas("READ")) {
            readProbe();
        }
        if (commandTailHas("TRAP")) {
            trapProbe();
        }
        screenProbe();
    });
}
