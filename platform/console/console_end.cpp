// Program start and the two ways a program ends: the normal end and the fatal-error path.
#include "console_internal.h"
#include "exit_status.h"
#include "hex_digits.h"
#include "integer_arguments.h"
#include "machine.h"
#include "textconsole.h"

namespace screentools {

namespace {

const char* module = "";
// Short pause before the key prompt, so that a key already on its way does not skip it.
const uint32_t kPromptPauseTicks = 5;

void pauseBriefly() {
    machineStartCountdown(kPromptPauseTicks);
    while (!machineCountdownExpired()) {
        consoleServiceKeyboard();
        machineIdle();
    }
    machineStopCountdown();
}

void reportArgumentFault(ArgumentFault fault, uint16_t position) {
    fatalError(fault == kArgumentOverflow ? kErrorOverflow : kErrorIllegalFunctionCall,
               kLocationArguments, position);
}

[[noreturn]] void closingSteps() {
    consoleAbandonFiles();
    if (!machineRedirected()) {
        consoleStandardOutput("\r\nHit any key to return to system");
        pauseBriefly();
        consoleServiceKeyboard();
        machineFlushKeys();
        consoleWaitForKeyDown();
        machineFlushKeys();
        consoleStandardOutput("\r\n");
    }
    consoleRestoreCursorShape();
    // A failure is not reported to the caller as success.
    machineExit(kExitFailure);
}

} // namespace

void consoleStart(const char* moduleName) {
    module = moduleName;
    setArgumentFaultRoutine(reportArgumentFault);
    // A run before this one in the same process (a test's) may have stopped with its file open.
    consoleAbandonFiles();
    consoleScreenStart();
    consoleKeyboardStart();
}

void consoleStandardOutput(const char* text) {
    uint16_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    machineWriteStandardOutput(reinterpret_cast<const uint8_t*>(text), length);
}

void fatalError(int16_t error, uint16_t group, uint16_t step) {
    // The report goes where standard output goes: on the screen it starts at the print position.
    consoleSyncCursor();
    char location[10];
    hexWord(location, group);
    location[4] = ':';
    hexWord(location + 5, step);
    location[9] = '\0';
    consoleStandardOutput("\r\n");
    consoleStandardOutput(consoleErrorMessage(error));
    consoleStandardOutput(" in module ");
    consoleStandardOutput(module);
    consoleStandardOutput(" at address ");
    consoleStandardOutput(location);
    consoleStandardOutput("\r\n");
    closingSteps();
}

void consoleBreak() {
    machineFlushKeys();
    printText(byteStringOf("*Break*"), false);
    consoleSyncCursor();
    closingSteps();
}

void programExit(uint8_t status) {
    closeFile();
    consoleRestoreCursorShape();
    consoleSyncCursor();
    machineExit(status);
}

} // namespace screentools
