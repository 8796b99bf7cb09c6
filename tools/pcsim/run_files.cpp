#include "run_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "font_file.h"
#include "png_file.h"
#include "screen_picture.h"

namespace pcsim {

using namespace screentools;
using namespace screentools::picture;

bool picturesWanted(const PcsimOptions& options) {
    return !options.png.empty() || !options.pngAt.empty();
}

std::optional<PcFont> pictureFont() {
    const char* chosen = std::getenv("PCSIM_FONT");
    const std::string path = chosen != nullptr && *chosen != '\0' ? chosen : kDefaultFontPath;
    try {
        return loadPcFont(path);
    } catch (const FontError& error) {
        std::cerr << "pcsim: " << error.what() << "\n";
        if (chosen == nullptr) {
            std::cerr << "pcsim: Debian's console-data package installs that font\n";
        }
        return std::nullopt;
    }
}

bool writeVramDump(const PcsimOptions& options, const Simulation& run) {
    if (options.dumpVram.empty()) {
        return true;
    }
    const std::array<uint8_t, kPageBytes> page = run.finalScreen().page;
    FILE* file = std::fopen(options.dumpVram.c_str(), "wb");
    bool written = file != nullptr;
    if (written) {
        written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        std::cerr << "pcsim: cannot write " << options.dumpVram << ": " << std::strerror(errno)
                  << '\n';
    }
    return written;
}

bool writePictures(const PcsimOptions& options, const Simulation& run, const PcFont& font) {
    std::vector<std::pair<std::string, TextScreen>> wanted;
    for (const auto& [tick, file] : options.pngAt) {
        const long kept = run.snapshotAt(tick);
        wanted.emplace_back(file, kept >= 0 ? run.snapshotScreen(kept) : run.finalScreen());
    }
    if (!options.png.empty()) {
        wanted.emplace_back(options.png, run.finalScreen());
    }
    bool written = true;
    for (const auto& [file, screen] : wanted) {
        try {
            writePng(file, renderTextScreen(screen, font));
        } catch (const PngError& error) {
            std::cerr << "pcsim: " << error.what() << '\n';
            written = false;
        }
    }
    return written;
}

} // namespace pcsim
