#include "adapter_detection.h"

#include "display_combinations.h"
#include "pcbios.h"

namespace screentools {

int16_t cgaSnowFlag = 0;

ByteString VideoCardName() {
    RegisterSet out = {};

    // Probe 1: the display combination code.
    int16_t videoBios = kVideoInterrupt;
    callInterrupt(videoBios, RegisterSet{.ax = kVideoDisplayCombination}, out);
    if ((out.ax & 0x00FF) == kDisplayCombinationAnswered) {
        return byteStringOf(displayCombination(static_cast<uint8_t>(out.bx & 0x00FF)).name);
    }

    // Probe 2: the EGA information call leaves bx at 0010h when no EGA BIOS answers.
    const RegisterSet egaInformation{.ax = kVideoAlternateSelect, .bx = kEgaInformation};
    videoBios = kVideoInterrupt;
    callInterrupt(videoBios, egaInformation, out);
    if (out.bx != kEgaInformation) {
        return byteStringOf((out.bx & 0xFF00) == 0 ? "ColorEGA" : "MonoEGA");
    }

    // Probe 3: the initial video mode bits of the equipment list, asked with the same input set.
    int16_t equipmentList = kEquipmentInterrupt;
    callInterrupt(equipmentList, egaInformation, out);
    switch (out.ax & kEquipmentVideoBits) {
    case kEquipmentColour40:
    case kEquipmentColour80:
        return byteStringOf("CGA");
    case kEquipmentMono:
        return byteStringOf("MDPA");
    default:
        return byteStringOf("Unknown");
    }
}

int16_t IsSnowyCga() {
    const ByteString name = VideoCardName();
    int16_t snowy = 0;
    if (byteStringEqualsText(name, "MDPA") || byteStringEqualsText(name, "MonoCGA") ||
        byteStringEqualsText(name, "MonoEGA") || byteStringEqualsText(name, "MonoVGA") ||
        byteStringEqualsText(name, "MonoMCGA")) {
        snowy = 0;
    } else if (byteStringEqualsText(name, "CGA")) {
        snowy = 1;
    }
    cgaSnowFlag = snowy;
    return snowy;
}

} // namespace screentools
