// pcsim: runs the intro on the emulated PC with a scripted keyboard and a virtual clock, and
// prints what it left on the screen (and, on request, attributes, video RAM and a trace).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "front_end.h"
#include "host_files.h"
#include "intro.h"
#include "key_script.h"
#include "options.h"
#include "screen_report.h"
#include "scripted_front_end.h"
#include "textconsole.h"

using namespace screentools;
using namespace daxo;
using namespace pcsim;

namespace {

const int kStatusUsage = 2;
const int kStatusScriptExhausted = 3;
const int kStatusInternal = 70;
const int kStatusOutputLost = 1;

// Writes all of `text` to standard output; when it cannot be written (a full disk, /dev/full)
// says so on standard error, since the run's whole result is lost.
bool writeStandardOutput(const std::string& text) {
    std::cout << text << std::flush;
    if (std::cout) {
        return true;
    }
    const int error = errno;
    std::cerr << "pcsim: cannot write standard output: " << std::strerror(error) << '\n';
    return false;
}

bool writeFile(const std::string& path, const std::array<uint8_t, 4000>& page) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    PcsimOptions options;
    std::vector<TimedKeyEvent> keys;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        keys = parseKeyScript(options.keys);
    } catch (const std::exception& error) {
        std::cerr << "pcsim: " << error.what() << "\nTry 'pcsim --help' for the options.\n";
        return kStatusUsage;
    }
    if (options.help) {
        return writeStandardOutput(pcsimUsage()) ? 0 : kStatusOutputLost;
    }

    EmulatedPc pc(options.adapter);
    ScriptedFrontEnd frontEnd(keys);
    frontEnd.setRealtime(options.realtime);
    frontEnd.setRedirected(options.redirected);
    frontEnd.setSnapshotTicks(options.screenAt);
    hostMachineAttach(&pc, &frontEnd);

    int status = 0;
    bool exhausted = false;
    try {
        consoleStart("DAXOINTR");
        daxoIntro();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const ScriptExhausted& stop) {
        exhausted = true;
        status = kStatusScriptExhausted;
        hostFileAbandon();
        std::cerr << "pcsim: at tick " << stop.tick
                  << " the program waits for a key, and the key script has none left\n";
    } catch (const std::exception& failure) {
        hostFileAbandon();
        hostMachineAttach(nullptr, nullptr);
        std::cerr << "pcsim: internal error: " << failure.what() << '\n';
        return kStatusInternal;
    }
    hostMachineAttach(nullptr, nullptr);

    const std::array<uint8_t, 4000> finalPage = pc.textPage();
    const uint32_t endTick = frontEnd.now();
    const bool sections =
        !options.screenAt.empty() || options.attributes || options.trace || options.redirected;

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
    size_t taken = 0;
    for (uint32_t tick : requested) {
        out += "--- screen at tick " + std::to_string(tick);
        if (taken < frontEnd.snapshots().size() && frontEnd.snapshots()[taken].first == tick) {
            out += " ---\n" + screenText(frontEnd.snapshots()[taken++].second, options.exact);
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
    if (!writeStandardOutput(out)) {
        return kStatusOutputLost;
    }

    if (!options.dumpVram.empty() && !writeFile(options.dumpVram, finalPage)) {
        std::cerr << "pcsim: cannot write " << options.dumpVram << ": " << std::strerror(errno)
                  << '\n';
        return kStatusUsage;
    }
    return status;
}
