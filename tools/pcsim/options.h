// The simulator's command line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "emulated_pc.h"

namespace pcsim {

struct PcsimOptions {
    screentools::AdapterConfig adapter;
    std::string keys;
    bool realtime = false;
    bool redirected = false;
    bool exact = false;
    bool attributes = false;
    bool trace = false;
    bool help = false;
    bool version = false;
    std::vector<uint32_t> screenAt;
    std::string dumpVram;
    // Pictures of the screen: the final one, and the one at each tick.
    std::string png;
    std::vector<std::pair<uint32_t, std::string>> pngAt;
};

// Throws screentools::CommandLineError for a command line that cannot be used.
PcsimOptions parseOptions(const std::vector<std::string>& arguments);
std::string pcsimUsage();

} // namespace pcsim
