// Timed key events from a short script, for tests and the simulator.
//
// The script is a list of words separated by blanks:
//   @T        sets the time to tick T (timer ticks from program start), never earlier than the
//             time already reached
//   +T        moves the time on by T ticks
//   NAME      presses and releases a named key at the current time (key_names.h: F1, Enter, ...)
//   "text"    types the text one character at a time; \" and \\ type a quote and a backslash
// Example: @10 F1 "7" Enter +5 "1" Enter
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "scripted_front_end.h"

namespace screentools {

// A script that cannot be read; the message names the word and its position.
struct KeyScriptError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

std::vector<TimedKeyEvent> parseKeyScript(const std::string& script);

} // namespace screentools
