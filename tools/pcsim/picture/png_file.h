// Writes a picture of PC colour numbers as a PNG file with the 16-colour palette.
#pragma once

#include <stdexcept>
#include <string>

#include "screen_picture.h"

namespace pcsim {

using screentools::picture::Picture;

// A PNG file that cannot be written; the message names the file and says why.
struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A plain file is replaced only when the whole picture is written; a pipe or device (such as
// /dev/stdout) is written directly.
void writePng(const std::string& path, const Picture& picture);

} // namespace pcsim
