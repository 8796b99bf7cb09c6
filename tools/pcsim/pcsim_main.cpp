// pcsim: runs the intro on the emulated PC with a scripted keyboard and a virtual clock, and
// prints what it left on the screen (and, on request, attributes, video RAM, a trace and
// pictures of the screen).
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "key_script.h"
#include "options.h"
#include "run_files.h"
#include "run_report.h"
#include "simulation.h"

using namespace screentools;
using namespace pcsim;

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
    std::optional<picture::PcFont> font;
    if (picturesWanted(options) && !(font = pictureFont())) {
        return kExitUsage;
    }

    Simulation run(options, std::move(keys));
    const ProgramOutcome outcome = run.run();
    if (!outcome.internalError.empty()) {
        std::cerr << "pcsim: internal error: " << outcome.internalError << '\n';
        return outcome.status;
    }
    if (outcome.waitedWithoutKeys) {
        std::cerr << "pcsim: at tick " << outcome.waitTick
                  << " the program waits for a key, and the key script has none left\n";
    }

    std::cout << runReport(options, run, outcome) << std::flush;
    const bool printed = standardOutputWritten("pcsim");
    if (!writeVramDump(options, run)) {
        return kExitUsage;
    }
    const bool picturesWritten = !font || writePictures(options, run, *font);
    return picturesWritten && printed ? outcome.status : kExitUsage;
}
