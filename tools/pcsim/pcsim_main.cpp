// pcsim: runs the intro on the emulated PC with a scripted keyboard and a virtual clock, and
// prints what it left on the screen (and, on request, attributes, video RAM, a trace and
// pictures of the screen).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "ending_signals.h"
#include "exit_status.h"
#include "font_file.h"
#include "intro.h"
#include "key_script.h"
#include "options.h"
#include "png_file.h"
#include "program_runner.h"
#include "screen_picture.h"
#include "screen_report.h"
#include "scripted_front_end.h"
#include "textconsole.h"

using namespace screentools;
using namespace daxo;
using namespace pcsim;
using namespace screentools::picture;

namespace {

bool writeFile(const std::string& path, const std::array<uint8_t, kPageBytes>& page) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    return std::fclose(file) == 0 && written;
}

// The font for pictures: PCSIM_FONT names another console font file.
std::string fontPath() {
    const char* chosen = std::getenv("PCSIM_FONT");
    return chosen != nullptr && *chosen != '\0' ? chosen : kDefaultFontPath;
}

} // namespace

int main(int argc, char** argv) {
    PcsimOptions options;
    std::vector<TimedKeyEvent> keys;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        keys = parseKeyScript(options.keys);
    } catch (const std::exception& error) {
        return commandLineFailure("pcsim", error.what());
    }
    if (options.help || options.version) {
        if (options.help) {
            std::cout << pcsimUsage();
        } else {
            printVersion("pcsim");
        }
        return standardOutputWritten("pcsim") ? kExitSuccess : kExitUsage;
    }
    // The font is read before the run, so that a missing one stops pcsim before the intro
    // writes anything.
    const bool pictures = !options.png.empty() || !options.pngAt.empty();
    PcFont font;
    if (pictures) {
        try {
            font = loadPcFont(fontPath());
        } catch (const FontError& error) {
            std::cerr << "pcsim: " << error.what() << "\n";
            if (std::getenv("PCSIM_FONT") == nullptr) {
                std::cerr << "pcsim: Debian's console-data package installs that font\n";
            }
            return kExitUsage;
        }
    }
    std::vector<uint32_t> snapshotTicks = options.screenAt;
    for (const auto& [tick, file] : options.pngAt) {
        snapshotTicks.push_back(tick);
    }

    EmulatedPc pc(options.adapter);
    ScriptedFrontEnd frontEnd(keys);
    frontEnd.setRealtime(options.realtime);
    frontEnd.setRedirected(options.redirected);
    frontEnd.setSnapshotTicks(snapshotTicks);
    // A signal that ends the run removes the output file's temporary file first.
    endingSignalsInstall();
    ProgramOutcome outcome;
    {
        ProgramRunner runner(pc, frontEnd);
        outcome = runner.run("DAXOINTR", daxoIntro);
    }
    if (!outcome.internalError.empty()) {
        std::cerr << "pcsim: internal error: " << outcome.internalError << '\n';
        return outcome.status;
    }
    const int status = outcome.status;
    const bool exhausted = outcome.waitedWithoutKeys;
    if (exhausted) {
        std::cerr << "pcsim: at tick " << outcome.waitTick
                  << " the program waits for a key, and the key script has none left\n";
    }

    const std::array<uint8_t, kPageBytes> finalPage = pc.textPage();
    const uint32_t endTick = frontEnd.now();
    const bool sections =
        !options.screenAt.empty() || options.attributes || options.trace || options.redirected;

    // The snapshot kept at a tick, or -1 for a tick the run never reached.
    auto snapshotAt = [&](uint32_t tick) -> long {
        const auto& kept = frontEnd.snapshots();
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].first == tick) {
                return static_cast<long>(i);
            }
        }
        return -1;
    };

    std::string out;
    if (options.redirected) {
        out += "--- standard output ---\n" + outputText(frontEnd.capturedOutput());
        if (!out.empty() && out.back() != '\n') {
            out += '\n';
        }
    }
    // Snapshots come in tick order; ticks the run never reached show the screen it left.
    std::vector<uint32_t> requested = options.screenAt;
    std::sort(requested.begin(), requested.end());
    for (uint32_t tick : requested) {
        out += "--- screen at tick " + std::to_string(tick);
        if (const long kept = snapshotAt(tick); kept >= 0) {
            out += " ---\n" + screenText(frontEnd.snapshots()[static_cast<size_t>(kept)].second,
                                         options.exact);
        } else {
            out += " (after the " + std::string(exhausted ? "stop" : "end") + " at tick " +
                   std::to_string(endTick) + ") ---\n" + screenText(finalPage, options.exact);
        }
    }
    if (sections) {
        out += "--- final screen, tick " + std::to_string(endTick) + " ---\n";
    }
    out += screenText(finalPage, options.exact);
    if (options.attributes) {
        out +=
            "--- attributes, tick " + std::to_string(endTick) + " ---\n" + attributeText(finalPage);
    }
    if (options.trace) {
        out += "--- trace ---\n";
        for (const std::string& line : frontEnd.trace()) {
            out += line + '\n';
        }
        if (exhausted) {
            out += std::to_string(endTick) + " stopped: waiting for a key the script lacks\n";
        }
    }
    std::cout << out << std::flush;
    const bool printed = standardOutputWritten("pcsim");

    if (!options.dumpVram.empty() && !writeFile(options.dumpVram, finalPage)) {
        std::cerr << "pcsim: cannot write " << options.dumpVram << ": " << std::strerror(errno)
                  << '\n';
        return kExitUsage;
    }

    TextScreen finalScreen;
    finalScreen.page = finalPage;
    finalScreen.monochrome = pc.monochrome();
    finalScreen.cursorRow = pc.cursorRow();
    finalScreen.cursorColumn = pc.cursorColumn();
    finalScreen.cursorShape = pc.cursorShape();
    std::vector<std::pair<std::string, TextScreen>> wanted;
    for (const auto& [tick, file] : options.pngAt) {
        TextScreen screen = finalScreen;
        if (const long kept = snapshotAt(tick); kept >= 0) {
            const size_t i = static_cast<size_t>(kept);
            const CursorSnapshot& cursor = frontEnd.snapshotCursors()[i];
            screen.page = frontEnd.snapshots()[i].second;
            screen.cursorRow = cursor.row;
            screen.cursorColumn = cursor.column;
            screen.cursorShape = cursor.shape;
        }
        wanted.emplace_back(file, screen);
    }
    if (!options.png.empty()) {
        wanted.emplace_back(options.png, finalScreen);
    }
    bool picturesWritten = true;
    for (const auto& [file, screen] : wanted) {
        try {
            writePng(file, renderTextScreen(screen, font));
        } catch (const PngError& error) {
            std::cerr << "pcsim: " << error.what() << '\n';
            picturesWritten = false;
        }
    }
    return picturesWritten && printed ? status : kExitUsage;
}
