// The adapter presets: what each adapter's BIOS answers to the calls that detection makes.
#include "adapter_presets.h"

namespace screentools {

namespace {

// Fields in AdapterConfig's order: display combination supported, its BL and AH, EGA
// information answers, its BX, equipment word, video mode. (BX 0010h: the EGA call unanswered.)
const AdapterConfig kMda = {false,           kDisplayVgaColour, 0x00,         false,
                            kEgaInformation, kEquipmentMono,    kModeMonoText};
// Neither call is answered here, so the equipment word is what tells this preset from kNone.
const AdapterConfig kCga = {false,           kDisplayVgaColour,  0x00,           false,
                            kEgaInformation, kEquipmentColour80, kModeColourText};
const AdapterConfig kEga = {false, kDisplayVgaColour, 0x00, true, 0x0003, 0x0000, kModeColourText};
const AdapterConfig kEgaMono = {false,  kDisplayVgaColour, 0x00,           true,
                                0x0103, kEquipmentMono,    kModeColourText};
// Both calls are answered; kEga answers the EGA call alone.
const AdapterConfig kVga = {true,   kDisplayVgaColour,  0x00,           true,
                            0x0003, kEquipmentColour80, kModeColourText};
// Set apart from kVga by the display combination's BL and by BX (0103h against 0003h); the
// equipment word is the same.
const AdapterConfig kVgaMono = {true,   kDisplayVgaMono,    0x00,           true,
                                0x0103, kEquipmentColour80, kModeColourText};
// Answers the display combination but not the EGA call, the reverse of kEga.
const AdapterConfig kMcga = {true,   kDisplayMcgaColour, 0x00,           false,
                             0x0003, kEquipmentColour80, kModeColourText};
const AdapterConfig kMcgaMono = {true,   kDisplayMcgaMono,   0x00,           false,
                                 0x0003, kEquipmentColour80, kModeColourText};
const AdapterConfig kNone = {false,  kDisplayVgaColour, 0x00, false, kEgaInformation,
                             0x0000, kModeColourText};

} // namespace

// The names are matched exactly, and their order here is the order in which adapterPresetNames
// lists them.
const AdapterPreset kAdapterPresets[] = {
    {"mda", kMda},   {"cga", kCga},          {"ega", kEga},   {"ega-mono", kEgaMono},
    {"vga", kVga},   {"vga-mono", kVgaMono}, {"mcga", kMcga}, {"mcga-mono", kMcgaMono},
    {"none", kNone},
};
const size_t kAdapterPresetCount = sizeof kAdapterPresets / sizeof kAdapterPresets[0];

// Case matters: "vga" is found, "VGA" is not. On false, config is left as the caller had it.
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
        // The separator goes before each name but the first, giving "mda, cga, ega" and so on with
        // no comma at the end.
        names += (i == 0 ? "" : ", ") + std::string(kAdapterPresets[i].name);
    }
    return names;
}

} // namespace screentools
