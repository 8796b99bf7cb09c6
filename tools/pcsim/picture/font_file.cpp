#include "font_file.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace pcsim {

using screentools::picture::FontError;
using screentools::picture::kMaxFontBytes;
using screentools::picture::PcFont;

const char kDefaultFontPath[] = "/usr/share/consolefonts/default8x16.psf.gz";

namespace {

std::vector<uint8_t> readWhole(const std::string& path) {
    // gzread passes a file that is not compressed through unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw FontError("cannot open the font " + path + ": " +
                        (errno ? std::strerror(errno) : "out of memory"));
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    for (;;) {
        const int got = gzread(file, buffer, sizeof buffer);
        if (got < 0) {
            int code = 0;
            const std::string message = gzerror(file, &code);
            gzclose(file);
            throw FontError("cannot read the font " + path + ": " + message);
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > kMaxFontBytes) {
            gzclose(file);
            throw FontError("the font " + path + " is too large to be a console font");
        }
    }
    gzclose(file);
    return bytes;
}

} // namespace

PcFont loadPcFont(const std::string& path) {
    return screentools::picture::parsePcFont(readWhole(path), path);
}

} // namespace pcsim
