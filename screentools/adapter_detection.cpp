#include "adapter_detection.h"

#include "pcbios.h"

namespace screentools {

int16_t cgaSnowFlag = 0;

namespace {

const char* nameForDisplayCode(uint16_t code) {
    switch (code) {
    case 0x01:
        return "MDPA";
    case 0x02:
        return "CGA";
    case 0x04:
        return "ColorEGA";
    case 0x05:
        return "MonoEGA";
    case 0x07:
        return "MonoVGA";
    case 0x08:
        return "ColorVGA";
    case 0x0B:
        return "MonoMCGA";
    case 0x0A:
    case 0x0C:
        return "ColorMCGA";
    default:
        // Every code the table does not list counts as a CGA.
        return "CGA";
    }
}

} // namespace

ByteString VideoCardName() {
    RegisterSet out = {};

    // Probe 1: the display combination code.
    int16_t videoBios = 0x10;
    callInterrupt(videoBios, RegisterSet{.ax = 0x1A00}, out);
    if ((out.ax & 0x00FF) == 0x1A) {
        return byteStringOf(nameForDisplayCode(out.bx & 0x00FF));
    }

    // Probe 2: the EGA information call leaves bx at 0010h when no EGA BIOS answers.
    const RegisterSet egaInformation{.ax = 0x1200, .bx = 0x0010};
    videoBios = 0x10;
    callInterrupt(videoBios, egaInformation, out);
    if (out.bx != 0x0010) {
        return byteStringOf((out.bx & 0xFF00) == 0 ? "ColorEGA" : "MonoEGA");
    }

    // Probe 3: the initial video mode bits of the equipment list, asked with the same input set.
    int16_t equipmentList = 0x11;
    callInterrupt(equipmentList, egaInformation, out);
    switch (out.ax & 0x0030) {
    case 0x0010:
    case 0x0020:
        return byteStringOf("CGA");
    case 0x0030:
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
