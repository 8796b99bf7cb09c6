// Every terminal of the terminfo database gets only what its entry has: the renderer's bytes for
// a run of screens, cursors and the terminal given back (at the end and at a stop) are text and
// the entry's own strings with their parameters, as the terminfo library expands them. For a
// terminal whose entry has the ANSI forms, a control sequence counts as the entry's where its
// control function is: parameters left out as the ANSI default gives them (CSI H for CSI 1;1H)
// and SGR's parameters combined, each of them one that an attribute string of the entry has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screen_renderer.h"
#include "support/terminfo_database.h"
#include "terminal_capabilities.h"

// term.h's macros have common names: after the project's headers.
#include <curses.h>
#include <term.h>

using namespace screentools;

namespace {

std::string withoutPadding(std::string text) {
    for (size_t at; (at = text.find("$<")) != std::string::npos;) {
        const size_t close = text.find('>', at);
        text.erase(at, close == std::string::npos ? std::string::npos : close - at + 1);
    }
    return text;
}

// The library's string of a capability; empty where the entry lacks it.
std::string libraryString(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

// The library's expansion of a capability with up to nine numbers, padding aside.
std::string libraryExpansion(const std::string& capability, std::vector<long> p) {
    p.resize(9, 0);
    const char* expanded = tparm(const_cast<char*>(capability.c_str()), p[0], p[1], p[2], p[3],
                                 p[4], p[5], p[6], p[7], p[8]);
    return expanded == nullptr ? "" : withoutPadding(expanded);
}

// Expansions of one capability string are the same in every entry that has it.
std::map<std::string, std::vector<std::string>> expansionCache;

// The name as the loop gives it (no temporary string bound to a parameter: the result is a
// reference into the cache).
const std::vector<std::string>& expansionsOf(const char* nameText, const std::string& capability) {
    const std::string name(nameText);
    std::vector<std::string>& cached = expansionCache[name + '\0' + capability];
    if (!cached.empty() || capability.find("%s") != std::string::npos ||
        capability.find("%l") != std::string::npos) {
        return cached;
    }
    if (name == "cup") {
        for (long row = 0; row <= kScreenRows; ++row) {
            for (long column = 0; column < kScreenColumns; ++column) {
                cached.push_back(libraryExpansion(capability, {row, column}));
            }
        }
    } else if (name == "sgr") {
        for (long bits = 0; bits < 512; ++bits) {
            std::vector<long> p;
            for (int i = 0; i < 9; ++i) {
                p.push_back((bits >> i) & 1);
            }
            cached.push_back(libraryExpansion(capability, p));
        }
    } else {
        for (long n = 0; n <= kScreenColumns; ++n) {
            cached.push_back(libraryExpansion(capability, {n}));
        }
    }
    return cached;
}

// What the entry has, as the library gives it.
struct EntryStrings {
    std::set<std::string> exact;
    size_t longest = 0;
    bool starts[256] = {}; // the first bytes of the exact strings
    // The characters of its alternate set (acsc), which go out as text between smacs and rmacs.
    bool alternate[256] = {};
    // The control functions of its ANSI control sequences: the final byte and the parameters,
    // each left-out one as its default; and the parameters its SGR sequences have.
    std::set<std::string> functions;
    std::set<std::string> sgrParameters;
};

// ESC [ parameters final at `at`: the parameters and the final byte; false when there is none.
bool readControlSequence(const std::string& bytes, size_t at, std::string& parameters, char& final,
                         size_t& end) {
    if (bytes.compare(at, 2, "\x1b[") != 0) {
        return false;
    }
    size_t i = at + 2;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' ||
                                bytes[i] == '?' || bytes[i] == ' ')) {
        ++i;
    }
    if (i >= bytes.size() || bytes[i] < 0x40 || bytes[i] > 0x7e) {
        return false;
    }
    parameters = bytes.substr(at + 2, i - at - 2);
    final = bytes[i];
    end = i + 1;
    return true;
}

std::vector<std::string> split(const std::string& parameters) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t semicolon = parameters.find(';', from);
        parts.push_back(parameters.substr(from, semicolon - from));
        if (semicolon == std::string::npos) {
            return parts;
        }
        from = semicolon + 1;
    }
}

// The control function of a control sequence with its defaults filled in: for the cursor moves
// (H, A to D) 1 for every parameter left out or 0.
std::string functionOf(const std::string& parameters, char final) {
    if (std::string("HABCD").find(final) == std::string::npos) {
        return final + parameters;
    }
    std::vector<std::string> parts = split(parameters);
    if (final == 'H') {
        parts.resize(2);
    }
    std::string function(1, final);
    for (std::string& part : parts) {
        function += ";" + (part.empty() || part == "0" ? std::string("1") : part);
    }
    return function;
}

void addAnsiFunctions(EntryStrings& strings, const std::string& text) {
    for (size_t at = 0; (at = text.find("\x1b[", at)) != std::string::npos;) {
        std::string parameters;
        char final = 0;
        size_t end = at + 2;
        if (!readControlSequence(text, at, parameters, final, end)) {
            at += 2;
            continue;
        }
        if (final == 'm') {
            for (const std::string& part : split(parameters)) {
                strings.sgrParameters.insert(part.empty() ? "0" : part);
            }
        } else {
            strings.functions.insert(functionOf(parameters, final));
        }
        at = end;
    }
}

EntryStrings entryStrings() {
    EntryStrings strings;
    const auto add = [&strings](const std::string& text) {
        if (!text.empty()) {
            strings.exact.insert(text);
            strings.longest = std::max(strings.longest, text.size());
            strings.starts[static_cast<unsigned char>(text[0])] = true;
            addAnsiFunctions(strings, text);
        }
    };
    for (const char* name : {"cr",    "cud1", "cub1", "cuf1",  "cuu1",  "home",  "clear",
                             "el",    "sgr0", "bold", "smul",  "blink", "rev",   "civis",
                             "cnorm", "smam", "rmam", "smacs", "rmacs", "enacs", "Se"}) {
        add(withoutPadding(libraryString(name)));
    }
    for (const char* name : {"cup", "cuu", "cud", "cuf", "cub", "ech", "setaf", "setab", "setf",
                             "setb", "sgr", "Ss"}) {
        const std::string capability = libraryString(name);
        if (!capability.empty()) {
            for (const std::string& expansion : expansionsOf(name, capability)) {
                add(expansion);
            }
        }
    }
    const std::string pairs = libraryString("acsc");
    for (size_t i = 1; i < pairs.size(); i += 2) {
        strings.alternate[static_cast<unsigned char>(pairs[i])] = true;
    }
    return strings;
}

// The bytes that are neither text nor the entry's, each with what follows it; empty when all
// are. A control sequence of the ANSI forms counts by its control function where `ansi`.
std::vector<std::string> foreignBytes(const std::string& bytes, const EntryStrings& strings,
                                      bool ansi) {
    std::vector<std::string> foreign;
    size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        size_t matched = 0;
        for (size_t length = strings.starts[c] ? std::min(strings.longest, bytes.size() - at) : 0;
             length > 0; --length) {
            if (strings.exact.count(bytes.substr(at, length)) != 0) {
                matched = length;
                break;
            }
        }
        if (matched > 0) {
            at += matched;
            continue;
        }
        if ((c >= 0x20 && c != 0x7f) || strings.alternate[c]) {
            ++at; // text: ASCII, UTF-8 or the alternate set's characters
            continue;
        }
        std::string parameters;
        char final = 0;
        size_t end = at;
        bool known = false;
        if (ansi && c == 0x18) {
            // CAN, which ends an escape sequence a signal cut short, for the ANSI terminals.
            known = true;
            end = at + 1;
        } else if (ansi && readControlSequence(bytes, at, parameters, final, end)) {
            if (final == 'm') {
                known = true;
                for (const std::string& part : split(parameters)) {
                    known = known && strings.sgrParameters.count(part.empty() ? "0" : part) != 0;
                }
            } else {
                known = strings.functions.count(functionOf(parameters, final)) != 0;
            }
        }
        if (!known) {
            foreign.push_back(bytes.substr(at, 12));
            ++at;
        } else {
            at = end;
        }
    }
    return foreign;
}

void put(ScreenFrame& frame, int row, int column, uint8_t character, uint8_t attribute) {
    const size_t cell = static_cast<size_t>(row * kScreenColumns + column) * 2;
    frame.page[cell] = character;
    frame.page[cell + 1] = attribute;
}

// The screens each terminal is given: every character and attribute, blank runs to erase, then
// scattered changes, the cursor moving about in both shapes, and the end.
std::string rendererBytes(const TerminalFeatures& features, ColourDepth depth) {
    ScreenRenderer renderer(depth, features);
    ScreenFrame frame;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const int i = row * kScreenColumns + column;
            const bool blank = (row >= 10 && row < 14) || column > 70;
            put(frame, row, column, blank ? ' ' : static_cast<uint8_t>(i * 7 % 256),
                blank ? static_cast<uint8_t>(row * 16 % 128 + 7) : static_cast<uint8_t>(i % 256));
        }
    }
    std::string bytes = renderer.update(frame);
    for (int i = 0; i < kScreenCells; i += 37) {
        put(frame, i / kScreenColumns, i % kScreenColumns, static_cast<uint8_t>('a' + i % 26),
            static_cast<uint8_t>(i % 256));
    }
    for (int column = 5; column < 60; ++column) {
        put(frame, 3, column, ' ', 0x07);
    }
    bytes += renderer.update(frame);
    const int cursors[][3] = {{20, 5, 1}, {2, 70, 0}, {2, 3, 1}, {19, 79, 0}, {0, 0, 1}};
    for (const auto& cursor : cursors) {
        put(frame, cursor[0], (cursor[1] + 9) % kScreenColumns, 'Z', 0x1E);
        frame.cursorVisible = true;
        frame.cursorRow = cursor[0];
        frame.cursorColumn = cursor[1];
        frame.cursorUnderline = cursor[2] == 1;
        bytes += renderer.update(frame);
    }
    frame.cursorVisible = false;
    put(frame, 24, 79, 'E', 0x70);
    bytes += renderer.update(frame);
    bytes += renderer.finish(frame, 25, 1);
    bytes += terminalRestoreBytes(features, 13, 40);
    bytes += terminalSuspendBytes(features, 25) + terminalSuspendBytes(features, 40);
    return bytes;
}

// The database in shards that run side by side, each one entry in kShards.
const int kShards = 8;
class TerminalSequences : public testing::TestWithParam<int> {};

TEST_P(TerminalSequences, EveryEntryOfTheDatabaseGetsOnlyWhatItHas) {
    TERMINAL* const callers = cur_term;
    int ansi = 0, own = 0, plain = 0, checked = 0, index = 0;
    size_t bytesChecked = 0;
    for (const std::string& name : terminfoDatabaseNames()) {
        if (index++ % kShards != GetParam()) {
            continue;
        }
        const std::optional<TerminfoEntry> entry = terminfoDescription(name.c_str());
        int error = 0;
        if (!entry || setupterm(name.c_str(), -1, &error) != OK) {
            set_curterm(callers);
            continue;
        }
        TERMINAL* const loaded = cur_term;
        if (!terminfoPlacesCursor(*entry)) {
            // No screen is drawn there: its output is plain text.
            ++plain;
        } else {
            const EntryStrings strings = entryStrings();
            const bool monochrome = tigetnum("colors") < 8;
            for (const bool utf8 : {true, false}) {
                TerminalFeatures features = terminfoFeatures(*entry);
                features.utf8 = utf8;
                features.newlineKeepsColumn = true;
                const std::string bytes = rendererBytes(
                    features, monochrome ? ColourDepth::kMonochrome : ColourDepth::kAnsi16);
                const std::vector<std::string> foreign =
                    foreignBytes(bytes, strings, features.own == nullptr);
                EXPECT_TRUE(foreign.empty())
                    << name << (utf8 ? " (UTF-8)" : "") << ": " << foreign.size()
                    << " sequences it lacks, the first: " << testing::PrintToString(foreign[0]);
                bytesChecked += bytes.size();
                if (utf8) {
                    ++(features.own == nullptr ? ansi : own);
                }
            }
            ++checked;
        }
        set_curterm(callers);
        del_curterm(loaded);
    }
    std::printf("shard %d of %d: %d entries drawn on: %d with the ANSI forms, %d with their own "
                "strings, %zu bytes checked; %d that cannot place the cursor get plain text\n",
                GetParam() + 1, kShards, checked, ansi, own, bytesChecked, plain);
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, TerminalSequences, testing::Range(0, kShards));

} // namespace
