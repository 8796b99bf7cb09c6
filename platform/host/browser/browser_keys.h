// Turns the browser's keyboard events into PC key events: the key's name or character as the
// browser reports it (KeyboardEvent.key), the physical key (KeyboardEvent.code, for the
// modifier keys' sides) and the modifiers held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "key_event.h"

namespace screentools {

struct BrowserKeyEvent {
    bool pressed = true; // keydown (or its repeat); false for keyup
    std::string key;     // "F1", "Enter", "ArrowLeft", "a", "A", "é", ...
    std::string code;    // "ShiftLeft", "KeyA", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The PC events for this browser event, or nothing for a key the PC has no key for (and Tab,
// which is left to the browser to move the focus, so that the page never traps it).
//
// Characters are those of code page 437; Ctrl+letter types the control character, Alt+letter
// or digit the Alt code, the function, cursor and editing keys take the BIOS's codes for their
// modifiers, Ctrl+Pause (the browser's "Cancel") is Ctrl+Break. As in the terminal, Shift, Ctrl
// and Alt reach the PC with the key they modify: they go down before its press and up after it,
// so that the BIOS's shift flags are right while the key is handled, and a modifier alone (an
// empty list) is no key that ends a wait. The lock keys are keys of their own.
std::optional<std::vector<KeyEvent>> pcKeyEventsFor(const BrowserKeyEvent& event);

} // namespace screentools
