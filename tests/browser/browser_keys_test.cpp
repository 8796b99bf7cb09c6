// The browser's keyboard events as PC key events: names, characters and modifiers, the keys the
// page leaves to the browser, and releases.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "browser_keys.h"

using namespace screentools;

namespace {

// Pressed flag, scan code, character. A modifier's events carry character 0 and enclose the key
// they modify.
const KeyEvent kShiftDown{1, 0x2A, 0}, kShiftUp{0, 0x2A, 0};
const KeyEvent kCtrlDown{1, 0x1D, 0}, kCtrlUp{0, 0x1D, 0};
const KeyEvent kAltDown{1, 0x38, 0}, kAltUp{0, 0x38, 0};

// Turns events into text so that both sides compare as strings and a failure can be read. Shift+F1
// becomes "+2A/00 +54/00 -2A/00 ", with + for a press and - for a release. No value and an empty
// list get different words, since the first leaves the key to the browser and the second takes it
// without sending anything.
std::string describe(const std::optional<std::vector<KeyEvent>>& events) {
    if (!events) {
        return "not a PC key";
    }
    std::string text;
    char part[32];
    for (const KeyEvent& e : *events) {
        // The character is written in hex because many are control codes: Escape gives +01/1B.
        std::snprintf(part, sizeof part, "%s%02X/%02X ", e.pressed ? "+" : "-", e.scanCode,
                      e.character);
        text += part;
    }
    return text.empty() ? "taken, nothing sent" : text;
}

struct Case {
    const char* key;
    const char* code;
    bool shift, ctrl, alt;
    // std::nullopt when the browser keeps the key, an empty list when the page takes it but the PC
    // gets nothing yet.
    std::optional<std::vector<KeyEvent>> expected;
};

} // namespace

// A press yields the modifier's press, the key's press and the modifier's release; the key's own
// release is not among them, as it belongs to the key-up event tested below.
TEST(BrowserKeys, KeysBecomeThePcsKeysWithTheirModifiers) {
    using Events = std::vector<KeyEvent>;
    // The modifier changes the key's own codes as well as adding events around it: F1 is 3Bh
    // alone, 54h with Shift, 5Eh with Ctrl and 68h with Alt. Ctrl+C keeps its scan code 2Eh but
    // carries character 3, and Alt+X carries character 0. A character typed by its code has scan
    // code 0, as é does with 82h (130).
    const Case cases[] = {
        {"F1", "F1", false, false, false, Events{{1, 0x3B, 0}}},
        {"F1", "F1", true, false, false, Events{kShiftDown, {1, 0x54, 0}, kShiftUp}},
        {"F1", "F1", false, true, false, Events{kCtrlDown, {1, 0x5E, 0}, kCtrlUp}},
        {"F1", "F1", false, false, true, Events{kAltDown, {1, 0x68, 0}, kAltUp}},
        {"F10", "F10", false, true, false, Events{kCtrlDown, {1, 0x67, 0}, kCtrlUp}},
        {"F12", "F12", false, false, false, Events{{1, 0x86, 0}}},
        {"Enter", "Enter", false, false, false, Events{{1, 0x1C, 13}}},
        {"Enter", "NumpadEnter", false, false, false, Events{{1, 0x1C, 13}}},
        {"Backspace", "Backspace", false, false, false, Events{{1, 0x0E, 8}}},
        {"Escape", "Escape", false, false, false, Events{{1, 0x01, 27}}},
        {"ArrowLeft", "ArrowLeft", false, false, false, Events{{1, 0x4B, 0}}},
        {"ArrowLeft", "ArrowLeft", false, true, false, Events{kCtrlDown, {1, 0x73, 0}, kCtrlUp}},
        {"ArrowDown", "ArrowDown", false, false, false, Events{{1, 0x50, 0}}},
        {"Delete", "Delete", false, false, false, Events{{1, 0x53, 0}}},
        {"a", "KeyA", false, false, false, Events{{1, 0x1E, 'a'}}},
        {"A", "KeyA", true, false, false, Events{kShiftDown, {1, 0x1E, 'A'}, kShiftUp}},
        {"7", "Digit7", false, false, false, Events{{1, 0x08, '7'}}},
        {" ", "Space", false, false, false, Events{{1, 0x39, ' '}}},
        {"c", "KeyC", false, true, false, Events{kCtrlDown, {1, 0x2E, 3}, kCtrlUp}},
        {"x", "KeyX", false, false, true, Events{kAltDown, {1, 0x2D, 0}, kAltUp}},
        {"1", "Digit1", false, false, true, Events{kAltDown, {1, 0x78, 0}, kAltUp}},
        {"\xC3\xA9", "Digit2", false, false, false, Events{{1, 0, 0x82}}}, // é, typed as Alt+130
        {"Cancel", "Pause", false, true, false, Events{kCtrlDown, {1, 0, 0}, kCtrlUp}},
        {"CapsLock", "CapsLock", false, false, false, Events{{1, 0x3A, 0}}},
        // Modifiers alone are taken from the browser but go to the PC with the next key.
        {"Shift", "ShiftLeft", true, false, false, Events{}},
        {"Control", "ControlRight", false, true, false, Events{}},
        {"Alt", "AltLeft", false, false, true, Events{}},
        // Left to the browser: Tab moves the focus; keys the PC has none for.
        {"Tab", "Tab", false, false, false, std::nullopt},
        {"\xE2\x82\xAC", "KeyE", false, false, false, std::nullopt}, // € is not in code page 437
        {"\xE2\x98\xBA", "KeyE", false, false, false, std::nullopt}, // ☺: a glyph of code 1
        {"F13", "F13", false, false, false, std::nullopt},
        {"Dead", "BracketLeft", false, false, false, std::nullopt},
        {"Unidentified", "", false, false, false, std::nullopt},
        {"", "", false, false, false, std::nullopt},
        {"\xC3", "KeyA", false, false, false, std::nullopt}, // a cut UTF-8 character
    };
    for (const Case& c : cases) {
        // A fresh event for each case, with `pressed` left at its default, since the table holds
        // presses only.
        BrowserKeyEvent event;
        event.key = c.key;
        event.code = c.code;
        event.shift = c.shift;
        event.ctrl = c.ctrl;
        event.alt = c.alt;
        EXPECT_EQ(describe(pcKeyEventsFor(event)), describe(c.expected))
            << c.key << " " << c.code << (c.shift ? " shift" : "") << (c.ctrl ? " ctrl" : "")
            << (c.alt ? " alt" : "");
    }
}

// A release is one event even while Shift is held, without the modifier's events around it. It
// repeats the codes of the press: F1 with Shift is released as 54h, not 3Bh, and the letter a
// still carries its character.
TEST(BrowserKeys, KeyUpIsTheKeysReleaseAlone) {
    const struct {
        const char* key;
        bool shift;
        KeyEvent release;
    } cases[] = {{"a", false, {0, 0x1E, 'a'}},
                 {"F1", true, {0, 0x54, 0}},
                 {"CapsLock", false, {0, 0x3A, 0}}};
    for (const auto& c : cases) {
        BrowserKeyEvent event;
        event.pressed = false;
        event.key = c.key;
        // The key's name also serves as its code here, so the letter a must reach scan code 1Eh
        // without the browser's usual "KeyA".
        event.code = c.key;
        event.shift = c.shift;
        // The single release is wrapped in a list so that describe can take it.
        EXPECT_EQ(describe(pcKeyEventsFor(event)), describe(std::vector<KeyEvent>{c.release}))
            << c.key;
    }
}
