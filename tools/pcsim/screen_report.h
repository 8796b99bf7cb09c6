// How the simulator shows what the emulated PC holds: screen text, attributes, key events.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc_screen.h"
#include "screen_text.h"

namespace pcsim {

using screentools::kPageBytes;
using screentools::screenText;

// The screen as text: screentools::screenText (screen_text.h).
// 25 lines of 80 two-digit upper-case hex attributes separated by blanks.
std::string attributeText(const std::array<uint8_t, kPageBytes>& page);
// Code page 437 bytes of program output as UTF-8, CR LF and lone CR read as line ends.
std::string outputText(const std::string& bytes);

} // namespace pcsim
