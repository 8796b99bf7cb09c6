#include "terminal_name.h"

#include <cstdlib>
#include <cstring>

namespace screentools {

namespace {

// The longest file name: the library reads the entry of any name that can be one.
const size_t kLongestTerminalName = 255;

bool letterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

const char* plainTerminalName(const char* name) {
    if (name == nullptr || !letterOrDigit(name[0])) {
        return nullptr;
    }
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        const char c = name[length];
        if (length >= kLongestTerminalName ||
            !(letterOrDigit(c) || c == '-' || c == '_' || c == '.' || c == '+')) {
            return nullptr;
        }
    }
    return name;
}

const char* terminalNameFromEnvironment() {
    return plainTerminalName(std::getenv("TERM"));
}

bool terminalIsDumb() {
    const char* name = terminalNameFromEnvironment();
    return name != nullptr && std::strcmp(name, "dumb") == 0;
}

} // namespace screentools
