/*
 * Ties the emulated PC, the front end and the program runner together, runs a body on them and
 * reads screen rows back as text.
 */
#include "console_fixture.h"

#include <gtest/gtest.h>

namespace screentools {

EmulatedConsole::EmulatedConsole(const AdapterConfig& config, const std::string& script)
    : pc(config), frontEnd(keyScript(script)), runner_(pc, frontEnd) {}

ProgramOutcome EmulatedConsole::run(const std::function<void()>& body, const char* moduleName) {
    const ProgramOutcome outcome = runner_.run(moduleName, body, BodyReturn::kLeavesRunning);
    // The failure is recorded without stopping, so the caller still gets the outcome.
    if (!outcome.internalError.empty()) {
        ADD_FAILURE() << "internal error: " << outcome.internalError;
    }
    return outcome;
}

namespace {

std::string trimmed(std::string text) {
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

std::string snapshotRow(const std::array<uint8_t, kPageBytes>& page, int row) {
    std::string text;
    for (int16_t column = 1; column <= kScreenColumns; ++column) {
        text += static_cast<char>(page[cellOffset(static_cast<int16_t>(row), column)]);
    }
    return trimmed(text);
}

std::string EmulatedConsole::row(int number) const {
    return trimmed(pc.rowBytes(number));
}

} // namespace screentools
