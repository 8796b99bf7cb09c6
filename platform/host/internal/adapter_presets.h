// The named display adapters the emulated PC can be set up as, shared by the programs that let
// a user choose one (daxointr --adapter, pcsim --adapter) and by the terminal front end.
#pragma once

#include <string>

#include "emulated_pc.h"

namespace screentools {

struct AdapterPreset {
    const char* name;
    AdapterConfig config;
};

// Every preset, in the order help texts list them.
extern const AdapterPreset kAdapterPresets[];
extern const size_t kAdapterPresetCount;

// "mda, cga, ega, ..., none": the names for a help text or an error message.
std::string adapterPresetNames();

} // namespace screentools
