// The test build's trace: at each wait start, each wait for a key and the end, the text page
// (4000 bytes, then the BIOS cursor word) goes to C:\SCRnnn.BIN and a line "kind value nnn" to
// C:\TRACE.LOG, so that tests outside the PC can follow the run (drive C: is theirs, whatever
// the current directory). Kinds: W a timed wait starts (value: ticks), X it ends (value: 0 timed
// out, 1 a key, 2 a trapped F1), K a wait for a key (once a wait, however many presses come
// before the key it reads), B the bell, E the end (value: exit status; one more field: the keys
// left in the BIOS keyboard buffer), S a snapshot a test program asks for (value: its own
// number). All but X and B dump the page. X has one more field: the rounds
// of the idle loop during the wait.
// Without DAXO_DOS_TRACE (the product) nothing is written.
#include "dos_file_calls.h"
#include "dos_functions.h"
#include "dos_machine.h"
#include "machine.h"
#include "pc_screen.h"
#include "pcbios.h"

namespace screentools {

#ifdef DAXO_DOS_TRACE

namespace {

uint8_t page[kPageBytes + 2];
uint16_t dumpCount = 0;
uint16_t waitStartRounds = 0;

void writeWhole(const char* name, const uint8_t* bytes, uint16_t length, bool append) {
    RegisterSet r{.ax = kDosOpen + kDosWrite, .dx = dosAddress(name)};
    if (!append || dosCall(r)) {
        r = RegisterSet{.ax = kDosCreate, .dx = dosAddress(name)};
        if (dosCall(r)) {
            return;
        }
    }
    const uint16_t handle = r.ax;
    r = RegisterSet{.ax = kDosSeek + kDosFromEnd, .bx = handle};
    dosCall(r);
    r = RegisterSet{.ax = kDosWriteHandle, .bx = handle, .cx = length, .dx = dosAddress(bytes)};
    dosCall(r);
    r = RegisterSet{.ax = kDosClose, .bx = handle};
    dosCall(r);
}

void putDecimal(char* line, uint8_t& n, uint16_t value, uint8_t width) {
    char digits[5];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0);
    while (count < width) {
        digits[count++] = '0';
    }
    while (count > 0) {
        line[n++] = digits[--count];
    }
}

} // namespace

void dosTrace(DosTraceEvent event, uint16_t value) {
    static const char kKinds[] = "WXKBES";
    const uint16_t number = dumpCount++;
    if (event != kTraceBeep && event != kTraceWaitEnd) {
        const uint16_t segment = peekByte(kBiosDataSegment, kBiosVideoMode) == kModeMonoText
                                     ? kMonoTextSegment
                                     : kColourTextSegment;
        for (uint16_t i = 0; i < kPageBytes; ++i) {
            page[i] = peekByte(segment, i);
        }
        const uint16_t cursor = peekWord(kBiosDataSegment, kBiosCursorPos);
        page[kPageBytes] = static_cast<uint8_t>(cursor & 0xFF);
        page[kPageBytes + 1] = static_cast<uint8_t>(cursor >> 8);
        char name[] = "C:\\SCR000.BIN";
        uint8_t n = 6;
        putDecimal(name, n, number, 3);
        writeWhole(name, page, kPageBytes + 2, false);
    }
    char line[32];
    uint8_t n = 0;
    line[n++] = kKinds[event];
    line[n++] = ' ';
    putDecimal(line, n, value, 1);
    line[n++] = ' ';
    putDecimal(line, n, number, 3);
    if (event == kTraceWait) {
        waitStartRounds = dosIdleRounds;
    } else if (event == kTraceWaitEnd) {
        line[n++] = ' ';
        putDecimal(line, n, static_cast<uint16_t>(dosIdleRounds - waitStartRounds), 1);
    }
    if (event == kTraceEnd) {
        // The BIOS keyboard buffer: 16 words from 0040:001Eh, head and tail pointers before it.
        const uint16_t head = peekWord(kBiosDataSegment, kBiosKeyHead);
        const uint16_t tail = peekWord(kBiosDataSegment, 0x1C);
        line[n++] = ' ';
        putDecimal(line, n, static_cast<uint16_t>(((tail - head) & 31) / 2), 1);
    }
    line[n++] = '\r';
    line[n++] = '\n';
    writeWhole("C:\\TRACE.LOG", reinterpret_cast<const uint8_t*>(line), n, true);
}

#else

void dosTrace(DosTraceEvent, uint16_t) {}

#endif

} // namespace screentools
