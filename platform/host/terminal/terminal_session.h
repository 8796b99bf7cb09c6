// The program's hold on the real terminal: raw input, the saved terminal modes, and the bytes
// that give the terminal back. Whatever way the process ends (normal end, fatal error, a signal
// that ends it, a crash) or stops (Ctrl+Z), the terminal gets its modes, autowrap, cursor and
// colours back; after a continue in the foreground the program takes it again. Continued in the
// background, it leaves the terminal alone (no drawing, no change of modes) until brought to
// the foreground.
//
// Keys send no signals while the session runs, so Ctrl+C and Ctrl+\ arrive as bytes; only the
// suspend key still stops the program.
#pragma once

#include <string>

namespace screentools {

// Takes the terminal. With `rawInput` the input descriptor (a terminal) is switched to raw mode
// after its modes are saved. Installs the signal handlers and the wake-up pipe. False when the
// modes cannot be read or set (the session is then not running).
bool terminalSessionBegin(int inputFd, int outputFd, bool rawInput);

// Until this is called, the ending and job-control signals are held back (all but those that
// the program's own doing raises, whose handlers are in from the start): the program draws its
// first screen, then calls it to put the handlers in and let through whatever came meanwhile.
// Later calls do nothing.
void terminalSessionArm();

// The bytes written to the output descriptor when the terminal is given back (attributes,
// autowrap, cursor). Prepared in advance because a signal handler cannot build them. At most
// 255 bytes.
void terminalSessionSetRestoreBytes(const std::string& bytes);
// The same for a stop (Ctrl+Z), where the shell's lines are to come below the PC's screen or on a
// cleared one, not over it.
void terminalSessionSetSuspendBytes(const std::string& bytes);

// Becomes readable when a signal needs the main loop: a resize or a continue after a stop.
int terminalSessionWakeFd();
struct SessionEvents {
    bool resized = false;
    bool continued = false; // raw mode is back; the screen needs a full repaint
};
SessionEvents terminalSessionTakeEvents();

// Gives the terminal back and removes the handlers; `lastBytes` (a last screen update) go out in
// the same write as the restore bytes, or in their place when `lastBytesGiveBack` says that they
// give the terminal back themselves, and `typedAhead` is put into the terminal's input before
// its modes are restored. Nothing of this while the terminal is not held. Safe to call when no
// session runs.
void terminalSessionEnd(const std::string& lastBytes = std::string(),
                        const std::string& typedAhead = std::string(),
                        bool lastBytesGiveBack = false);
bool terminalSessionRunning();
// Whether the program has the terminal now and may draw and read keys: false while the process
// is stopped or continued in the background.
bool terminalSessionHoldsTerminal();
// A shell's fg gives a job that runs in the background the terminal without any signal, so the
// program asks from time to time: true when the terminal has just been taken again (raw mode
// set; the screen needs a full repaint).
bool terminalSessionRetakeInForeground();
// Whether the terminal has hung up (its window closed, the line dropped), as the session last
// saw it; with `ask`, the terminal is asked now (for when a read or write has just failed). Once
// hung up, the terminal is no longer held.
bool terminalSessionHungUp(bool ask = false);

} // namespace screentools
