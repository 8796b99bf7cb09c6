// The simulator's command line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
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
};

// A command line that cannot be used; the message says why.
struct OptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

PcsimOptions parseOptions(const std::vector<std::string>& arguments);
const char* pcsimUsage();

} // namespace pcsim
