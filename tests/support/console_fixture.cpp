#include "console_fixture.h"

#include <stdexcept>

#include "textconsole.h"

std::vector<TimedKeyEvent> keyScript(const std::string& script) {
    std::vector<TimedKeyEvent> keys;
    uint32_t tick = 0;
    size_t i = 0;
    auto add = [&](const KeyEvent& press) {
        keys.push_back({tick, press});
        keys.push_back({tick, releaseOf(press)});
    };
    while (i < script.size()) {
        if (script[i] == ' ') {
            ++i;
            continue;
        }
        if (script[i] == '"') {
            const size_t close = script.find('"', i + 1);
            if (close == std::string::npos) {
                throw std::invalid_argument("unclosed quote in key script");
            }
            for (size_t k = i + 1; k < close; ++k) {
                KeyEvent press;
                if (!keyEventForCharacter(static_cast<uint8_t>(script[k]), press)) {
                    throw std::invalid_argument("no key types this character");
                }
                add(press);
            }
            i = close + 1;
            continue;
        }
        const size_t end = script.find(' ', i);
        const std::string word = script.substr(i, end == std::string::npos ? end : end - i);
        i = end == std::string::npos ? script.size() : end;
        if (word[0] == '@') {
            tick = static_cast<uint32_t>(std::stoul(word.substr(1)));
        } else if (word[0] == '+') {
            tick += static_cast<uint32_t>(std::stoul(word.substr(1)));
        } else {
            KeyEvent press;
            if (!keyEventForName(word, press)) {
                throw std::invalid_argument("unknown key name: " + word);
            }
            add(press);
        }
    }
    return keys;
}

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
