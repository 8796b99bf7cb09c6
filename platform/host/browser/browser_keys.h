// Turns the browser's keyboard events into PC key events: the key's name or character as the
// browser reports it (KeyboardEvent.key), the physical key (KeyboardEvent.code, for the
// modifier keys' sides) and the modifiers held.
#pragma once

#include <optional>
#include <string>

#include "machine.h"

namespace screentools {

struct BrowserKeyEvent {
    bool pressed = true; // keydown (or its repeat); false for keyup
    std::string key;     // "F1", "Enter", "ArrowLeft", "a", "A", "é", ...
    std::string code;    // "ShiftLeft", "KeyA", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The PC event for this browser event, or nothing for a key the PC has no key for (and Tab,
// which is left to the browser to move the focus, so that the page never traps it). Characters
// are those of code page 437; Ctrl+letter types the control character, Alt+letter or digit the
// Alt code, the function, cursor and editing keys take the BIOS's codes for their modifiers,
// Ctrl+Pause (the browser's "Cancel") is Ctrl+Break. Shift, Ctrl, Alt and the lock keys are
// reported going down and up, for the BIOS's shift flags.
std::optional<KeyEvent> pcKeyEventFor(const BrowserKeyEvent& event);

} // namespace screentools
