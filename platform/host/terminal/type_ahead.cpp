#include "type_ahead.h"

#include <sys/ioctl.h>

#include "cp437.h"

namespace screentools {

std::string typeAheadBytes(const std::deque<uint16_t>& keys) {
    std::string bytes;
    for (const uint16_t key : keys) {
        const uint8_t character = static_cast<uint8_t>(key & 0xFF);
        if (character < 0x20 || character == 0x7F || character == 0xFF) {
            break;
        }
        bytes += cp437ToUtf8(character);
    }
    return bytes;
}

bool giveBackTypeAhead(int terminalFd, const std::string& bytes) {
    for (const char byte : bytes) {
        if (::ioctl(terminalFd, TIOCSTI, &byte) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace screentools
