/*
 * Builds the whole report of a finished run as one string: captured output, requested screens,
 * final screen, attributes and trace, in that order. The final screen is always included, while
 * the options decide on the rest. The simulation is only read here, so its run has to be over
 * before the report is made.
 */
#include "run_report.h"

#include <algorithm>
#include <vector>

#include "screen_report.h"

namespace pcsim {

using namespace screentools;

std::string runReport(const PcsimOptions& options, const Simulation& run,
                      const ProgramOutcome& outcome) {
    const ScriptedFrontEnd& frontEnd = run.frontEnd();
    const std::array<uint8_t, kPageBytes> finalPage = run.finalScreen().page;
    const uint32_t endTick = frontEnd.now();
    const bool exhausted = outcome.waitedWithoutKeys;
    // Without any of these options the final screen is the entire report and gets no heading.
    const bool sections =
        !options.screenAt.empty() || options.attributes || options.trace || options.redirected;

    std::string out;
    if (options.redirected) {
        out += "--- standard output ---\n" + outputText(frontEnd.capturedOutput());
        // Output that stops in mid-line would otherwise share its line with the next heading.
        if (!out.empty() && out.back() != '\n') {
            out += '\n';
        }
    }
    // Snapshots come in tick order; ticks the run never reached show the screen it left.
    std::vector<uint32_t> requested = options.screenAt;
    // Only the copy is sorted, and a tick asked for twice is printed twice.
    std::sort(requested.begin(), requested.end());
    for (uint32_t tick : requested) {
        out += "--- screen at tick " + std::to_string(tick);
        // This is an index, not a tick, so 0 is a valid hit.
        if (const long kept = run.snapshotAt(tick); kept >= 0) {
            out += " ---\n" + screenText(run.snapshotScreen(kept).page, options.exact);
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
    return out;
}

} // namespace pcsim
