#include "console_fixture.h"

#include "textconsole.h"

namespace screentools {

EmulatedConsole::EmulatedConsole(const AdapterConfig& config, const std::string& script)
    : pc(config), frontEnd(keyScript(script)) {
    hostMachineAttach(&pc, &frontEnd);
}

EmulatedConsole::~EmulatedConsole() {
    hostMachineAttach(nullptr, nullptr);
}

RunResult EmulatedConsole::run(const std::function<void()>& body, const char* moduleName) {
    RunResult result;
    try {
        consoleStart(moduleName);
        body();
    } catch (const ProgramExit& exit) {
        result.ended = true;
        result.status = exit.status;
    } catch (const ScriptExhausted&) {
        result.waitedWithoutKeys = true;
    }
    return result;
}

std::string EmulatedConsole::row(int number) const {
    std::string text = pc.rowBytes(number);
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace screentools
