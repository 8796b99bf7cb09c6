// The console's sequential output file: one file at a time, records of integers as decimal
// text, buffered in 512 bytes.
#include "console_internal.h"
#include "machine.h"
#include "textconsole.h"

namespace screentools {

namespace {

const uint16_t kBufferSize = 512;
uint8_t buffer[kBufferSize];
uint16_t buffered = 0;
bool fileOpen = false;

void flushBuffer(uint16_t step) {
    if (buffered == 0) {
        return;
    }
    const int16_t error = machineFileWrite(buffer, buffered);
    buffered = 0;
    if (error != 0) {
        fatalError(error, kLocationFile, step);
    }
}

void putByte(uint8_t byte) {
    if (buffered == kBufferSize) {
        flushBuffer(kStepWrite);
    }
    buffer[buffered++] = byte;
}

void putDecimal(int16_t value) {
    // Through 32 bits, so that -32768 has a magnitude.
    int32_t magnitude = value;
    if (magnitude < 0) {
        putByte('-');
        magnitude = -magnitude;
    }
    uint8_t digits[6];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        putByte(digits[--count]);
    }
}

} // namespace

void openForOutput(const ByteString& name) {
    // One file at a time: a second one while the first is open is refused rather than the
    // first closed behind the program's back; and a file needs a name.
    if (fileOpen) {
        fatalError(kErrorTooManyFiles, kLocationFile, kStepOpen);
    }
    if (name.length == 0) {
        fatalError(kErrorBadFileName, kLocationFile, kStepOpen);
    }
    const int16_t error = machineFileOpen(name);
    if (error != 0) {
        fatalError(error, kLocationFile, kStepOpen);
    }
    fileOpen = true;
    buffered = 0;
}

void writeRecord(const int16_t* values, uint8_t count) {
    if (!fileOpen) {
        fatalError(kErrorPathFileAccess, kLocationFile, kStepWrite);
    }
    for (uint8_t i = 0; i < count; ++i) {
        if (i > 0) {
            putByte(',');
        }
        putDecimal(values[i]);
    }
    putByte('\r');
    putByte('\n');
}

void closeFile() {
    if (!fileOpen) {
        return;
    }
    flushBuffer(kStepClose);
    fileOpen = false;
    const int16_t error = machineFileCommit();
    if (error != 0) {
        fatalError(error, kLocationFile, kStepClose);
    }
}

void consoleAbandonFiles() {
    fileOpen = false;
    buffered = 0;
    machineFileAbandon();
}

} // namespace screentools
