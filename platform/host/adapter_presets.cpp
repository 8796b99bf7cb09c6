// The adapter presets: what each adapter's BIOS answers to the calls that detection makes.
#include "adapter_presets.h"

namespace screentools {

namespace {

// Fields in AdapterConfig's order: display combination supported, its BL and AH, EGA
// information answers, its BX, equipment word, video mode.
const AdapterConfig kMda = {false, 0x08, 0x00, false, 0x0010, 0x0030, 7};
const AdapterConfig kCga = {false, 0x08, 0x00, false, 0x0010, 0x0020, 3};
const AdapterConfig kEga = {false, 0x08, 0x00, true, 0x0003, 0x0000, 3};
const AdapterConfig kEgaMono = {false, 0x08, 0x00, true, 0x0103, 0x0030, 3};
const AdapterConfig kVga = {true, 0x08, 0x00, true, 0x0003, 0x0020, 3};
const AdapterConfig kVgaMono = {true, 0x07, 0x00, true, 0x0103, 0x0020, 3};
const AdapterConfig kMcga = {true, 0x0C, 0x00, false, 0x0003, 0x0020, 3};
const AdapterConfig kMcgaMono = {true, 0x0B, 0x00, false, 0x0003, 0x0020, 3};
const AdapterConfig kNone = {false, 0x08, 0x00, false, 0x0010, 0x0000, 3};

} // namespace

const AdapterPreset kAdapterPresets[] = {
    {"mda", kMda},   {"cga", kCga},          {"ega", kEga},   {"ega-mono", kEgaMono},
    {"vga", kVga},   {"vga-mono", kVgaMono}, {"mcga", kMcga}, {"mcga-mono", kMcgaMono},
    {"none", kNone},
};
const size_t kAdapterPresetCount = sizeof kAdapterPresets / sizeof kAdapterPresets[0];

bool adapterPreset(const std::string& name, AdapterConfig& config) {
    for (size_t i = 0; i < kAdapterPresetCount; ++i) {
        if (name == kAdapterPresets[i].name) {
            config = kAdapterPresets[i].config;
            return true;
        }
    }
    return false;
}

std::string adapterPresetNames() {
    std::string names;
    for (size_t i = 0; i < kAdapterPresetCount; ++i) {
        names += (i == 0 ? "" : ", ") + std::string(kAdapterPresets[i].name);
    }
    return names;
}

} // namespace screentools
