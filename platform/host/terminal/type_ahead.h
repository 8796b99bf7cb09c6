// Keys typed ahead: character keys still waiting in the PC's keyboard buffer when the program
// ends are handed back to the terminal's input, as a PC leaves them for whatever runs next (a
// key that ended a wait stays unread). Only printable characters are given back, up to the first
// other key, so that nothing typed ahead can end or run a shell command by itself.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace screentools {

// The UTF-8 bytes to give back for these key words (scan code high, character low).
std::string typeAheadBytes(const std::deque<uint16_t>& keys);

// Puts the bytes into the terminal's input queue; false where the system does not allow it.
bool giveBackTypeAhead(int terminalFd, const std::string& bytes);

} // namespace screentools
