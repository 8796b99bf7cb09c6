// An emulated IBM PC, as far as this system uses one: 1 MiB of memory (video RAM at B000h and
// B800h, the BIOS data area), the video BIOS, equipment list and keyboard BIOS services, the CGA
// status port, a keyboard event queue and the BIOS keyboard buffer. Tests and the simulator set
// and read its state directly.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "key_event.h"
#include "pc_screen.h"
#include "pcbios.h"
#include "screentools_api.h"

namespace screentools {

// What the video BIOS and the equipment list answer.
struct AdapterConfig {
    bool displayCombinationSupported = true;            // INT 10h AX=1A00h answers AL=1Ah
    uint8_t displayCombinationCode = kDisplayVgaColour; // BL of that answer
    uint8_t displayCombinationHigh = 0x00;              // AH of that answer
    bool egaAnswers = false;                            // INT 10h AH=12h BL=10h changes bx
    uint16_t egaBx = kEgaInformation;                   // bx returned when it answers
    uint16_t equipment = kEquipmentColour80;            // INT 11h ax
    uint8_t videoMode = kModeColourText;                // BIOS data area 0040:0049
};

// Presets for the adapter names that detection knows: mda, cga, ega, ega-mono, vga, vga-mono,
// mcga, mcga-mono, none (the table is in adapter_presets.h). Returns false for an unknown name.
SCREENTOOLS_API bool adapterPreset(const std::string& name, AdapterConfig& config);

struct InterruptRecord {
    uint8_t number;
    RegisterSet in;
    RegisterSet out;
};

class SCREENTOOLS_API EmulatedPc {
  public:
    explicit EmulatedPc(const AdapterConfig& config = AdapterConfig());

    const AdapterConfig& config() const { return config_; }

    // Memory, addressed as segment:offset and wrapping at 1 MiB. Inline: every cell the
    // program draws passes through here.
    static uint32_t physicalAddress(uint16_t segment, uint16_t offset) {
        return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF;
    }
    uint8_t peek(uint16_t segment, uint16_t offset) const {
        return memory_[physicalAddress(segment, offset)];
    }
    void poke(uint16_t segment, uint16_t offset, uint8_t value) {
        memory_[physicalAddress(segment, offset)] = value;
    }
    uint16_t peekWord(uint16_t segment, uint16_t offset) const {
        return static_cast<uint16_t>(peek(segment, offset) |
                                     (peek(segment, static_cast<uint16_t>(offset + 1)) << 8));
    }
    void pokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
        poke(segment, offset, static_cast<uint8_t>(value & 0xFF));
        poke(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
    }

    // The text page that the current video mode shows (B000h in mode 7, else B800h).
    uint16_t textSegment() const;
    uint8_t videoMode() const { return peek(kBiosDataSegment, kBiosVideoMode); }
    uint16_t columns() const { return peekWord(kBiosDataSegment, kBiosColumns); }
    bool monochrome() const { return videoMode() == kModeMonoText; }
    // Character and attribute of the cell at row, column (1-based) of the 80x25 page.
    uint8_t charAt(int row, int column) const;
    uint8_t attrAt(int row, int column) const;
    // The 4000 bytes of the visible text page.
    std::array<uint8_t, kPageBytes> textPage() const;
    // One row as code page 437 bytes.
    std::string rowBytes(int row) const;
    void fillScreen(uint8_t character, uint8_t attribute);

    // Cursor as the BIOS keeps it (0-based row and column), and its shape.
    int cursorRow() const { return peek(kBiosDataSegment, kBiosCursorPos + 1); }
    int cursorColumn() const { return peek(kBiosDataSegment, kBiosCursorPos); }
    uint16_t cursorShape() const { return peekWord(kBiosDataSegment, kBiosCursorShape); }
    bool cursorVisible() const { return (cursorShape() & kCursorHidden) == 0; }

    uint32_t ticks() const;
    void setTicks(uint32_t ticks);

    // Software interrupts, as the configured adapter's BIOS answers them.
    void interrupt(uint8_t number, RegisterSet& registers);
    const std::vector<InterruptRecord>& interruptLog() const { return interrupts_; }
    // On by default, for tests and traces; a long interactive run switches it off.
    void setInterruptLogging(bool on) { logInterrupts_ = on; }
    void clearInterruptLog() { interrupts_.clear(); }

    // Ports. 3DAh shows the retrace bit going on and off from read to read.
    uint8_t readPort(uint16_t port);
    uint64_t statusPortReads() const { return statusPortReads_; }
    bool inRetrace() const { return inRetrace_; }
    void setInterruptsEnabled(bool enabled) { interruptsEnabled_ = enabled; }
    bool interruptsEnabled() const { return interruptsEnabled_; }
    // The program's video RAM accesses (not a test's or the renderer's), counted by whether they
    // came during a retrace with interrupts off, as a snow-free copy must make them.
    void noteProgramAccess(uint16_t segment, uint16_t offset) {
        const uint32_t address = physicalAddress(segment, offset);
        if (address < 0xB0000 || address > 0xBFFFF) {
            return;
        }
        if (inRetrace_ && !interruptsEnabled_) {
            ++videoInRetrace_;
        } else {
            ++videoOutsideRetrace_;
        }
    }
    // The program writes `count` words of `value` from segment:offset on, one after the other
    // (the offset wrapping within the segment), each noted as above.
    void programFillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count);
    uint64_t videoAccessesInRetrace() const { return videoInRetrace_; }
    uint64_t videoAccessesOutsideRetrace() const { return videoOutsideRetrace_; }
    uint8_t borderColour() const { return border_; }

    // Keyboard: raw events waiting for the console, and the BIOS side.
    void pushKeyEvent(const KeyEvent& event) { events_.push_back(event); }
    bool takeKeyEvent(KeyEvent& event);
    bool hasKeyEvent() const { return !events_.empty(); }
    void biosKeyboard(const KeyEvent& event);
    bool readKey(uint16_t& key);
    void flushKeys();
    const std::deque<uint16_t>& keyBuffer() const { return buffer_; }
    // Keys that found the BIOS buffer full wait here in order and move into it as the program
    // takes keys, as a typist's would: a burst of typing or a paste loses nothing. The console
    // still sees each key go down at once (the F1 trap, the end of a wait).
    const std::deque<uint16_t>& keyBacklog() const { return backlog_; }
    uint8_t shiftFlags() const { return peek(kBiosDataSegment, kBiosShiftFlags); }
    void setShiftFlags(uint8_t flags) { poke(kBiosDataSegment, kBiosShiftFlags, flags); }

    // Teletype output as the BIOS does it for standard output: at the BIOS cursor, scrolling
    // the whole screen.
    void teletype(uint8_t character);

  private:
    void scrollWindow(bool up, const RegisterSet& registers);

    AdapterConfig config_;
    // 1 MiB taken zeroed from the system, so that only the pages in use (video RAM, the BIOS
    // data area) are ever mapped.
    std::unique_ptr<uint8_t[], void (*)(void*)> memory_;
    std::vector<InterruptRecord> interrupts_;
    bool logInterrupts_ = true;
    std::deque<KeyEvent> events_;
    std::deque<uint16_t> buffer_;
    std::deque<uint16_t> backlog_;
    uint64_t statusPortReads_ = 0;
    bool inRetrace_ = false;
    bool interruptsEnabled_ = true;
    uint64_t videoInRetrace_ = 0;
    uint64_t videoOutsideRetrace_ = 0;
    uint8_t border_ = 0;
};

// The PC's timer: its input clock, and the divisor that makes the BIOS tick of it (18.2 Hz).
const int64_t kTimerHz = 1193182;
const int64_t kTickDivisor = 65536;

// Keyboard buffer capacity of the PC BIOS.
const size_t kKeyBufferCapacity = 15;
// Keys that may wait beyond it: more than 64 KiB of terminal input, as each key takes a byte at
// least. Keys beyond that are dropped, as the BIOS drops a key that finds its buffer full.
const size_t kKeyBacklogCapacity = 65536;

} // namespace screentools
