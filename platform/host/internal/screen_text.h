// The text page as text: what pcsim prints and what the browser's page offers screen readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc_screen.h"

namespace screentools {

// 25 lines of 80 characters in UTF-8, one per row; trailing blanks dropped unless `exact`.
std::string screenText(const std::array<uint8_t, kPageBytes>& page, bool exact);

} // namespace screentools
