#include "machine.h"
#include "pcbios.h"

namespace screentools {

void callInterrupt(int16_t& number, const RegisterSet& in, RegisterSet& out) {
    if (number < 0 || number > 255) {
        number = -1;
        return;
    }
    RegisterSet registers = in;
    machineInterrupt(static_cast<uint8_t>(number), registers);
    out = registers;
}

} // namespace screentools
