// The picture font read from a Linux console font file, gzip-compressed or not.
#pragma once

#include <string>

#include "pc_font.h"

namespace pcsim {

// The console font that Debian's console-data package installs: the VGA character set.
extern const char kDefaultFontPath[];

// Reads the font file and arranges its glyphs by code page 437 code (parsePcFont). Throws
// FontError for a missing or unreadable file and for every fault that parsePcFont finds.
screentools::picture::PcFont loadPcFont(const std::string& path);

} // namespace pcsim
