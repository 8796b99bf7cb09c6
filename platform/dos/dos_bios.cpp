// PcBios on the real PC: software interrupts through the assembly stub, video RAM and the BIOS
// data area through FS (a segment register the compiled code never uses), the status port and
// the interrupt flag.
#include "dos_machine.h"
#include "machine.h"
#include "pcbios.h"

namespace screentools {

void machineInterrupt(uint8_t number, RegisterSet& registers) {
    dosSoftwareInterrupt(number, &registers);
}

bool dosCall(RegisterSet& registers) {
    dosSoftwareInterrupt(kDosInterrupt, &registers);
    return (registers.flags & 1) != 0;
}

uint8_t peekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

uint16_t peekWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %w0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
}

void pokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "r"(value)
                 : "memory");
}

void fillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        pokeWord(segment, static_cast<uint16_t>(offset + i * 2), value);
    }
}

uint8_t readPort(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "d"(port));
    return value;
}

void disableInterrupts() {
    asm volatile("cli" ::: "memory");
}

void enableInterrupts() {
    asm volatile("sti" ::: "memory");
}

} // namespace screentools
