/*
 * Turns a typed script into a list of key events, each stamped with a tick. One pass runs over the
 * text with a single clock: quoted text and bare key names add events at the current tick, while
 * words starting with @ or + only move the clock. For example, @100 "a" +50 "b" presses and
 * releases a at tick 100 and b at tick 150. The first mistake throws a KeyScriptError and no
 * events are returned.
 */
#include "key_script.h"

#include <cctype>
#include <limits>

#include "key_names.h"

namespace screentools {

namespace {

[[noreturn]] void fail(const std::string& what, size_t position) {
    throw KeyScriptError("key script, character " + std::to_string(position + 1) + ": " + what);
}

// Reads the number after the leading @ or +. Nine digits at most keep the value within 32 bits,
// and leading zeros count towards the nine. The digit check comes first because std::stoul alone
// would take a sign and stop quietly at trailing letters, reading "+5x" as 5.
uint32_t parseTicks(const std::string& word, size_t position) {
    const std::string digits = word.substr(1);
    if (digits.empty() || digits.size() > 9) {
        fail("'" + word + "' needs a number of ticks (0-999999999)", position);
    }
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            fail("'" + word + "' needs a number of ticks (0-999999999)", position);
        }
    }
    return static_cast<uint32_t>(std::stoul(digits));
}

} // namespace

std::vector<TimedKeyEvent> parseKeyScript(const std::string& script) {
    std::vector<TimedKeyEvent> keys;
    uint64_t tick = 0;
    // Press and release share one tick, so time passes between keys only where the script says so.
    auto add = [&](const KeyEvent& press) {
        keys.push_back({static_cast<uint32_t>(tick), press});
        keys.push_back({static_cast<uint32_t>(tick), releaseOf(press)});
    };
    size_t i = 0;
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (script[i] == '"') {
            ++i;
            bool closed = false;
            while (i < script.size()) {
                char c = script[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash escapes only a quote or another backslash; before anything else it
                // is typed itself, so \n in the text gives a backslash and an n.
                if (c == '\\' && i + 1 < script.size() &&
                    (script[i + 1] == '"' || script[i + 1] == '\\')) {
                    c = script[++i];
                }
                KeyEvent press;
                if (!keyEventForCharacter(static_cast<uint8_t>(c), press)) {
                    fail("no key types the character with code " +
                             std::to_string(static_cast<unsigned char>(c)),
                         i);
                }
                add(press);
                ++i;
            }
            if (!closed) {
                fail("text without its closing quote", start);
            }
            continue;
        }
        // A word ends only at white space, so a quote directly after it belongs to the word; after
        // a closing quote, a new word may follow without a space.
        while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
        }
        const std::string word = script.substr(start, i - start);
        if (word[0] == '@') {
            const uint32_t at = parseTicks(word, start);
            // Keys come in the order written: a time before the current one is a slip.
            if (at < tick) {
                fail("'" + word + "' goes back in time (the script is at tick " +
                         std::to_string(tick) + ")",
                     start);
            }
            tick = at;
        } else if (word[0] == '+') {
            // The clock has 64 bits so that this sum cannot wrap before the check below; add
            // narrows it to 32 bits.
            tick += parseTicks(word, start);
            if (tick > std::numeric_limits<uint32_t>::max()) {
                fail("the time runs past the largest tick", start);
            }
        } else {
            KeyEvent press;
            if (!keyEventForName(word, press)) {
                fail("unknown key name '" + word + "'", start);
            }
            add(press);
        }
    }
    return keys;
}

} // namespace screentools
