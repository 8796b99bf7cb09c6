// PC key events by name and by character, for scripts, tests and the terminal's key decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "key_event.h"
#include "pc_keys.h"

namespace screentools {

// The press of a key named as in key scripts: one of keyNames(), Ctrl+letter, or Alt+letter or
// digit. Case-insensitive.
bool keyEventForName(const std::string& name, KeyEvent& press);
// The key names of the one table, as the documentation spells them (F1, Shift+F1, PgUp, ...).
std::vector<std::string> keyNames();

// The press of the key that types this character on a US keyboard (control characters 1-26 as
// Ctrl+letter, characters from 128 up as typed on the keypad with Alt, scan code 0); false for
// the few codes below 128 that no key types.
bool keyEventForCharacter(uint8_t character, KeyEvent& press);

// Alt with a printable character: the key's scan code and no character (Alt+1..Alt+= have
// codes of their own; Alt+Space keeps its space).
KeyEvent altKeyForCharacter(uint8_t character);

// The PC press of `press` held with the given modifiers: the BIOS's codes for the extended keys
// (F1-F12, the cursor and editing keys), Tab, Enter, Backspace and Esc with Shift, Ctrl or Alt
// (Alt wins over Ctrl, Ctrl over Shift, as the PC's keyboard handler decides), and Alt with a
// printable character.
KeyEvent keyWithModifiers(KeyEvent press, bool shift, bool ctrl, bool alt);

// The release that belongs to a press.
KeyEvent releaseOf(const KeyEvent& press);

} // namespace screentools
