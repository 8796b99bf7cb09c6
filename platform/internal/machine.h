// The few machine primitives that the console is built on. The host implements them over the
// emulated PC and its front end (terminal or script), the DOS build over the real PC.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "bytestring.h"
#include "key_event.h"
#include "machine_heap.h"
#include "machine_note.h"
#include "pcbios.h"

namespace screentools {

// The software interrupt itself, with a number already known to be 0-255.
void machineInterrupt(uint8_t number, RegisterSet& registers);

// Keyboard. Raw events come first to the console (so that it can trap F1); what it does not take
// goes on to the BIOS, which keeps the shift flags and the keyboard buffer.
bool machineTakeKeyEvent(KeyEvent& event);
void machineBiosKeyboard(const KeyEvent& event);
// Whether F1 is trapped from now on. On DOS the keyboard interrupt itself keeps F1 from the BIOS
// then; the host's console takes it from the event stream and needs nothing here.
void machineSetF1Trap(bool enabled);
// Takes the next key word (scan code high, character low) from the BIOS buffer.
bool machineReadKey(uint16_t& key);
void machineFlushKeys();

// Timer: a countdown of timer ticks (1193182/65536 per second) measured from the moment it is
// started, and an idle call that sleeps until a keyboard event or the countdown's end.
void machineStartCountdown(uint32_t ticks);
bool machineCountdownExpired();
void machineStopCountdown();
// Returns at once when a keyboard event is waiting; never busy-waits.
void machineIdle();

void machineBeep();

// Standard output and whether standard input or output is redirected.
void machineWriteStandardOutput(const uint8_t* bytes, uint16_t length);
bool machineRedirected();

// The one output file. Each returns 0 on success or a ConsoleError (console_errors.h).
// Opening checks that the file may be written; the written bytes become its whole contents only
// at the commit, so the old contents stay until then.
int16_t machineFileOpen(const ByteString& name);
int16_t machineFileWrite(const uint8_t* bytes, uint16_t length);
int16_t machineFileCommit();
// Closes the file without changing it (after a failure or at an abnormal end).
void machineFileAbandon();

// A note for the trace of the run (machine_note.h).
void machineNote(MachineNote note, uint16_t value);

// Ends the program: screen kept as it stands, terminal given back.
[[noreturn]] void machineExit(int16_t status);

} // namespace screentools
