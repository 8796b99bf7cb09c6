// The simulator's command line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    std::vector<uint32_t> screenAt;
    std::string dumpVram;
    // Pictures of the screen: the final one, and the one at each tick.
    std::string png;
    std::vector<std::pair<uint32_t, std::string>> pngAt;
};

// A command line that cannot be used; the message says why.
struct OptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

PcsimOptions parseOptions(const std::vector<std::string>& arguments);
const char* pcsimUsage();

} // namespace pcsim
