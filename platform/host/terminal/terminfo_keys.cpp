#include "terminfo_keys.h"

#include <algorithm>
#include <cstring>

#include "key_names.h"
#include "terminal_capabilities.h"
#include "terminal_name.h"
#include "terminfo_entry.h"

namespace screentools {

namespace {

KeyEvent named(const char* name) {
    KeyEvent press{1, 0, 0};
    keyEventForName(name, press);
    return press;
}

KeyEvent character(char c) {
    KeyEvent press{1, 0, 0};
    keyEventForCharacter(static_cast<uint8_t>(c), press);
    return press;
}

const char* const kFunctionKeyNames[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                         "f7", "f8", "f9", "f10", "f11", "f12"};

bool holds(const KeySequenceTable& table, const std::string& bytes) {
    return std::any_of(table.begin(), table.end(),
                       [&](const KeySequence& entry) { return entry.bytes == bytes; });
}

// Only sequences the decoder can take apart: Esc [ or Esc O, then at least one more byte.
bool decodable(const std::string& bytes) {
    return bytes.size() >= 3 && bytes[0] == '\x1b' && (bytes[1] == '[' || bytes[1] == 'O');
}

// The standard key capabilities by their number in terminfo's order (kf1 is string 66); any
// other name is an extended capability (xterm's kUP, kLFT5, ...).
struct StandardKey {
    const char* name;
    int number;
};
const StandardKey kStandardKeys[] = {
    {"kdch1", 59}, {"kcud1", 61}, {"khome", 76}, {"kich1", 77}, {"kcub1", 79},
    {"knp", 81},   {"kpp", 82},   {"kcuf1", 83}, {"kcuu1", 87}, {"kcbt", 148},
    {"kend", 164}, {"kDC", 191},  {"kEND", 194}, {"kHOM", 199}, {"kIC", 200},
    {"kLFT", 201}, {"kNXT", 204}, {"kPRV", 206}, {"kRIT", 210},
};

// kf0..kf63: kf0, kf1 and kf10 are strings 65-67, kf2..kf9 68-75, kf11 on from 216.
int functionKeyNumber(const char* name) {
    if (std::strncmp(name, "kf", 2) != 0 || name[2] == '\0' ||
        (name[2] == '0' && name[3] != '\0')) {
        return -1;
    }
    int key = 0;
    for (const char* digit = name + 2; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || key > 6) {
            return -1;
        }
        key = key * 10 + (*digit - '0');
    }
    if (key <= 1 || key == 10) {
        return 65 + (key == 10 ? 2 : key);
    }
    return key < 10 ? 66 + key : key <= 63 ? 205 + key : -1;
}

int standardKeyNumber(const char* name) {
    for (const StandardKey& key : kStandardKeys) {
        if (std::strcmp(key.name, name) == 0) {
            return key.number;
        }
    }
    return functionKeyNumber(name);
}

// Terminals whose Shift+F1..F10 send what xterm sends for F11..F20.
bool shiftsFunctionKeysOntoF11(const char* terminalName) {
    return terminalName != nullptr && (std::strncmp(terminalName, "rxvt", 4) == 0 ||
                                       std::strncmp(terminalName, "linux", 5) == 0);
}

} // namespace

KeySequenceTable defaultKeySequences() {
    const KeyEvent up = named("up"), down = named("down"), right = named("right"),
                   left = named("left"), home = named("home"), end = named("end");
    KeySequenceTable table = {
        // Cursor keys in normal and application mode.
        {"\x1b[A", up},
        {"\x1b[B", down},
        {"\x1b[C", right},
        {"\x1b[D", left},
        {"\x1bOA", up},
        {"\x1bOB", down},
        {"\x1bOC", right},
        {"\x1bOD", left},
        {"\x1b[H", home},
        {"\x1b[F", end},
        {"\x1bOH", home},
        {"\x1bOF", end},
        // The editing keys: Home and End as tmux, screen and the Linux console send them, and
        // as rxvt sends them.
        {"\x1b[1~", home},
        {"\x1b[2~", named("ins")},
        {"\x1b[3~", named("del")},
        {"\x1b[4~", end},
        {"\x1b[5~", named("pgup")},
        {"\x1b[6~", named("pgdn")},
        {"\x1b[7~", home},
        {"\x1b[8~", end},
        // Shift+Tab.
        {"\x1b[Z", named("tab"), true},
        // rxvt: Shift with the cursor keys as Esc [ a..d, Ctrl as Esc O a..d.
        {"\x1b[a", up, true},
        {"\x1b[b", down, true},
        {"\x1b[c", right, true},
        {"\x1b[d", left, true},
        {"\x1bOa", up, false, true},
        {"\x1bOb", down, false, true},
        {"\x1bOc", right, false, true},
        {"\x1bOd", left, false, true},
        // The keypad in application mode.
        {"\x1bOM", named("enter")},
        {"\x1bOk", character('+')},
        {"\x1bOm", character('-')},
        {"\x1bOj", character('*')},
        {"\x1bOo", character('/')},
        {"\x1bOn", character('.')},
        {"\x1bOX", character('=')},
    };
    for (char digit = '0'; digit <= '9'; ++digit) {
        table.push_back(
            {std::string("\x1bO") + static_cast<char>('p' + (digit - '0')), character(digit)});
    }
    // F1-F4 as SS3 (xterm), F1-F5 as Esc [ 1 1 ~ .. 1 5 ~ (rxvt, older xterm) and as
    // Esc [ [ A .. E (the Linux console); F6-F12 as Esc [ 1 7 ~ .. 2 4 ~ everywhere.
    const char* const kCodes[] = {"11", "12", "13", "14", "15", "17",
                                  "18", "19", "20", "21", "23", "24"};
    for (int key = 0; key < 12; ++key) {
        const KeyEvent press = named(kFunctionKeyNames[key]);
        table.push_back({std::string("\x1b[") + kCodes[key] + "~", press});
        if (key < 4) {
            table.push_back({std::string("\x1bO") + static_cast<char>('P' + key), press});
        }
        if (key < 5) {
            table.push_back({std::string("\x1b[[") + static_cast<char>('A' + key), press});
        }
    }
    return table;
}

void addRxvtKeySequences(KeySequenceTable& table) {
    const char* const kShiftedCodes[] = {"23", "24", "25", "26", "28",
                                         "29", "31", "32", "33", "34"};
    for (int key = 0; key < 10; ++key) {
        table.push_back(
            {std::string("\x1b[") + kShiftedCodes[key] + "~", named(kFunctionKeyNames[key]), true});
    }
    table.push_back({"\x1b[23$", named("f11"), true});
    table.push_back({"\x1b[24$", named("f12"), true});
}

namespace {

void addFromDescription(KeySequenceTable& table, const TerminfoEntry& entry,
                        const char* terminalName) {
    const bool rxvt = shiftsFunctionKeysOntoF11(terminalName);
    if (rxvt) {
        addRxvtKeySequences(table);
    }
    auto add = [&](const char* name, KeyEvent press, bool shift, bool ctrl, bool alt) {
        const std::string bytes = terminfoKeyString(entry, name);
        if (decodable(bytes) && !holds(table, bytes)) {
            table.push_back({bytes, press, shift, ctrl, alt});
        }
    };
    // kf1..kf12, and beyond them the xterm convention: kf13-kf24 are Shift+F1..F12, kf25-kf36
    // Ctrl, kf37-kf48 Ctrl+Shift, kf49-kf60 Alt. rxvt and the Linux console number their keys
    // otherwise (their entries were added above).
    const int lastFunctionKey = rxvt ? 12 : 60;
    KeyEvent functionKeys[12];
    for (int key = 0; key < 12; ++key) {
        functionKeys[key] = named(kFunctionKeyNames[key]);
    }
    for (int number = 1; number <= lastFunctionKey; ++number) {
        const int group = (number - 1) / 12;
        const std::string name = "kf" + std::to_string(number);
        add(name.c_str(), functionKeys[(number - 1) % 12], group == 1 || group == 3,
            group == 2 || group == 3, group == 4);
    }
    struct EditingKey {
        const char* plain;   // the key's own capability
        const char* shifted; // its Shift form
        const char* ctrl;    // its Ctrl form (an extended capability of xterm-like entries)
        const char* key;
    };
    const EditingKey kEditingKeys[] = {
        {"kcub1", "kLFT", "kLFT5", "left"}, {"kcuf1", "kRIT", "kRIT5", "right"},
        {"kcuu1", "kUP", "kUP5", "up"},     {"kcud1", "kDN", "kDN5", "down"},
        {"khome", "kHOM", "kHOM5", "home"}, {"kend", "kEND", "kEND5", "end"},
        {"kich1", "kIC", "kIC5", "ins"},    {"kdch1", "kDC", "kDC5", "del"},
        {"kpp", "kPRV", "kPRV5", "pgup"},   {"knp", "kNXT", "kNXT5", "pgdn"},
    };
    for (const EditingKey& key : kEditingKeys) {
        const KeyEvent press = named(key.key);
        add(key.plain, press, false, false, false);
        add(key.shifted, press, true, false, false);
        add(key.ctrl, press, false, true, false);
    }
    add("kcbt", named("tab"), true, false, false);
}

} // namespace

std::string terminfoKeyString(const TerminfoEntry& entry, const char* name) {
    const int number = standardKeyNumber(name);
    const char* value = number >= 0 ? entry.text(number) : entry.extendedText(name);
    return value == nullptr ? std::string() : std::string(value);
}

void addTerminfoKeySequences(KeySequenceTable& table, const char* terminalName) {
    if (terminalName == nullptr) {
        if (const TerminfoEntry* entry = environmentTerminfo()) {
            addFromDescription(table, *entry, terminalNameFromEnvironment());
        }
        return;
    }
    if (const std::optional<TerminfoEntry> entry = terminfoDescription(terminalName)) {
        addFromDescription(table, *entry, terminalName);
    }
}

} // namespace screentools
