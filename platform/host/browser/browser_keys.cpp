/*
 * Turns one browser key event into the PC key events to queue. pressFor finds the key's press by
 * trying lock keys, Tab, Ctrl+Break, named keys and typed characters in that order. pcKeyEventsFor
 * then makes a release of it for a keyup, or puts the held modifiers around it for a keydown. No
 * value means that the browser may have the key; an empty list means a modifier alone.
 */
#include "browser_keys.h"

#include <cstdint>

#include "cp437.h"
#include "key_names.h"

namespace screentools {

namespace {

// The lock keys, by the browser's physical key.
struct LockKeyCode {
    const char* code;
    const char* name; // as key_names.h names it
};
const LockKeyCode kLockKeyCodes[] = {
    {"CapsLock", "capslock"}, {"NumLock", "numlock"}, {"ScrollLock", "scrolllock"}};
// The modifiers, which go with the key they modify.
const char* const kModifierKeys[] = {"Shift", "Control", "Alt", "AltGraph", "Meta"};

// The browser's names of the keys that key_names.h names otherwise (F1-F12, Enter and
// Backspace are the same but for case).
struct KeyAlias {
    const char* browser;
    const char* name;
};
const KeyAlias kKeyAliases[] = {
    {"Escape", "esc"},          {"ArrowUp", "up"},  {"ArrowDown", "down"}, {"ArrowLeft", "left"},
    {"ArrowRight", "right"},    {"PageUp", "pgup"}, {"PageDown", "pgdn"},  {"Insert", "ins"},
    {"Delete", "del"},          {"Home", "home"},   {"End", "end"},        {"Enter", "enter"},
    {"Backspace", "backspace"},
};

bool isFunctionKey(const std::string& key) {
    // A lone "F" is the letter, so at least two characters are needed. "F10" gives 1 * 10 + 0 =
    // 10; "F0" and "F13" are refused.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') {
        return false;
    }
    const int number = key.size() == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
    return key[1] >= '1' && key[1] <= '9' && number >= 1 && number <= 12;
}

// The one character a printable key types, or nothing for a key name or a malformed string.
std::optional<char32_t> singleCharacter(const std::string& text) {
    size_t at = 0;
    char32_t character = 0;
    // Decoding moves at past one character, and bytes left over mean a key name: "Dead" stops at 1
    // of 4 and gives nothing.
    if (!decodeUtf8(reinterpret_cast<const uint8_t*>(text.data()), at, text.size(), character) ||
        at != text.size()) {
        return std::nullopt;
    }
    return character;
}

std::optional<KeyEvent> pressFor(const BrowserKeyEvent& event) {
    // Lock keys are matched by physical key and returned without the modifiers' codes.
    for (const LockKeyCode& lockKey : kLockKeyCodes) {
        if (event.code == lockKey.code) {
            KeyEvent press;
            keyEventForName(lockKey.name, press);
            return press;
        }
    }
    if (event.key == "Tab") {
        return std::nullopt; // Tab moves the focus
    }
    // Tested before the named keys and characters, so that Ctrl+Pause does not end as a key with
    // no PC event.
    if (event.key == "Cancel" || (event.ctrl && event.key == "Pause")) {
        KeyEvent press;
        keyEventForName("ctrl+break", press);
        return press;
    }
    std::string name;
    if (isFunctionKey(event.key)) {
        name = event.key;
    }
    for (const KeyAlias& alias : kKeyAliases) {
        if (event.key == alias.browser) {
            name = alias.name;
        }
    }
    if (!name.empty()) {
        KeyEvent press;
        keyEventForName(name, press);
        // Named keys take their modifiers here, so Shift+F1 can differ from F1; a printable
        // character already has Shift in it.
        return keyWithModifiers(press, event.shift, event.ctrl, event.alt);
    }
    const std::optional<char32_t> character = singleCharacter(event.key);
    if (!character) {
        return std::nullopt;
    }
    const char32_t c = *character;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Setting bit 20h makes the letter lower case, so Ctrl+C gives 3 with or without Shift. Ctrl
    // and Alt together skip this case and the next and type the character itself, as AltGr can
    // report both.
    if (event.ctrl && !event.alt && letter) {
        KeyEvent press;
        keyEventForCharacter(static_cast<uint8_t>((c | 0x20) - 'a' + 1), press);
        return press;
    }
    // Space is left out, so Alt+Space goes on as a plain space.
    if (event.alt && !event.ctrl && c > 0x20 && c < 0x7F) {
        return altKeyForCharacter(static_cast<uint8_t>(c));
    }
    const int code = unicodeToCp437(c);
    KeyEvent press;
    // The PC's glyphs for control codes (a typed ☺) have no key of their own.
    if (code < 0x20 || code == 0x7F || !keyEventForCharacter(static_cast<uint8_t>(code), press)) {
        return std::nullopt;
    }
    return press;
}

bool isModifier(const BrowserKeyEvent& event) {
    for (const char* modifier : kModifierKeys) {
        if (event.key == modifier) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::vector<KeyEvent>> pcKeyEventsFor(const BrowserKeyEvent& event) {
    // Must come before pressFor, which finds no press for "Shift" and would hand the key back to
    // the browser.
    if (isModifier(event)) {
        return std::vector<KeyEvent>{};
    }
    const std::optional<KeyEvent> press = pressFor(event);
    if (!press) {
        return std::nullopt;
    }
    // A keyup sends the key's release alone; the modifiers already went up right after the press.
    if (!event.pressed) {
        return std::vector<KeyEvent>{releaseOf(*press)};
    }
    const struct {
        bool held;
        const char* name;
    } modifiers[] = {{event.shift, "shift"}, {event.ctrl, "ctrl"}, {event.alt, "alt"}};
    // Shift+A becomes Shift down, A, Shift up. Held modifiers go down in the table's order and
    // come up in that same order.
    std::vector<KeyEvent> events;
    for (const auto& modifier : modifiers) {
        KeyEvent down;
        if (modifier.held && keyEventForName(modifier.name, down)) {
            events.push_back(down);
        }
    }
    events.push_back(*press);
    for (const auto& modifier : modifiers) {
        KeyEvent down;
        if (modifier.held && keyEventForName(modifier.name, down)) {
            events.push_back(releaseOf(down));
        }
    }
    return events;
}

} // namespace screentools
