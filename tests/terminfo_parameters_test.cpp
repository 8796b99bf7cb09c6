// Parameterised capabilities expanded as the terminfo library's tparm expands them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/terminfo_database.h"
#include "terminfo_parameters.h"

// term.h's macros have common names: after the project's headers.
#include <curses.h>
#include <term.h>

using namespace screentools;

namespace {

// Each row checks one part of the language against a literal, so this test needs no terminfo
// database. With {4, 9}, %i raises both parameters and %d prints 5 and 10, while %' '%+%c adds 32
// to each and gives the characters 36 '$' and 41 ')'.
TEST(TerminfoParameters, ExpandTheLanguageAsTheLibraryDoes) {
    const struct {
        const char* capability;
        std::vector<int> parameters;
        // A std::string with an explicit length can hold a NUL. For {0, 256}, %c turns 0 into
        // \200, and 256 keeps only its low byte, which is NUL: three bytes with the bar.
        std::string expanded;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", {4, 9}, "\x1b[5;10H"},
        {"\x1b=%p1%' '%+%c%p2%' '%+%c", {4, 9}, "\x1b=$)"},
        {"%p1%{96}%+%c", {0}, "`"},
        {"%p1%c|%p2%c", {0, 256}, std::string("\200|\0", 3)},
        {"\x1b[%p1%03dX", {7}, "\x1b[007X"},
        {"%p1%:-4d|%p1%x|%p1%X|%p1%o|%p1%#x", {26}, "26  |1a|1A|32|0x1a"},
        {"%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;", {3}, "33"},
        {"%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;", {12}, "94"},
        {"%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;", {200}, "38;5;200"},
        {"%p1%Pa%ga%ga%*%d", {7}, "49"},
        {"%?%p1%p2%|%t;1%;%?%p3%!%t;n%;", {0, 1, 0}, ";1;n"},
        {"%p1%{3}%/%d,%p1%{3}%m%d,%p1%{0}%/%d", {7}, "2,1,0"},
        {"100%%", {}, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capability);
        // The count goes along with the pointer because data() of an empty vector, as for "100%%",
        // may be null.
        EXPECT_EQ(expandParameters(c.capability, c.parameters.data(),
                                   static_cast<int>(c.parameters.size())),
                  c.expanded);
    }
}

// The parameters each capability is expanded with: the cursor's rows and columns, counts,
// colours and every combination of the attributes.
std::vector<std::vector<int>> parameterSets(const std::string& name) {
    std::vector<std::vector<int>> sets;
    if (name == "cup") {
        for (int row : {0, 1, 9, 23, 24, 25}) {
            for (int column : {0, 1, 9, 31, 63, 64, 78, 79}) {
                sets.push_back({row, column});
            }
        }
    } else if (name == "sgr") {
        // Bit i of the counter becomes parameter i + 1: 5 gives {1, 0, 1, 0, 0, 0, 0, 0, 0}, and
        // 512 rounds cover every on/off combination of nine parameters.
        for (int bits = 0; bits < 512; ++bits) {
            std::vector<int> set;
            for (int i = 0; i < 9; ++i) {
                set.push_back((bits >> i) & 1);
            }
            sets.push_back(set);
        }
    } else {
        for (int n = 0; n < 256; ++n) {
            sets.push_back({n});
        }
    }
    return sets;
}

TEST(TerminfoParameters, AreWhatTheLibraryExpandsForEveryEntryOfTheDatabase) {
    const char* const kNames[] = {"cup",   "cub",   "cuf",  "cuu",  "cud", "ech",
                                  "setaf", "setab", "setf", "setb", "sgr"};
    // setupterm replaces the library's global cur_term, so the caller's is remembered here and put
    // back after each entry.
    TERMINAL* const callers = cur_term;
    int entries = 0, expansions = 0;
    std::set<std::string> seen;
    for (const std::string& entry : terminfoDatabaseNames()) {
        int error = 0;
        // A non-null error pointer makes setupterm return on failure; with a null one it would
        // print a message and end the whole test program.
        const bool taken = setupterm(entry.c_str(), -1, &error) == OK;
        TERMINAL* const loaded = cur_term;
        if (!taken) {
            // A refused entry may still leave the library's terminal behind: freed as a taken one.
            set_curterm(callers);
            if (loaded != callers) {
                del_curterm(loaded);
            }
            continue;
        }
        ++entries;
        for (const char* name : kNames) {
            const char* value = tigetstr(name);
            // tigetstr gives null for a capability the entry lacks and -1 for a name that is no
            // string capability. Both must be excluded before a std::string is built from the
            // pointer.
            if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
                continue;
            }
            // The name is part of the key in seen because it selects the parameter sets. The
            // insertion stands last in the condition below, so strings skipped for another reason
            // do not count as distinct.
            const std::string capability = value;
            // Strings as parameters are no part of what is passed, nor state kept from one
            // expansion to the next; each string once.
            if (capability.find("%s") != std::string::npos ||
                capability.find("%l") != std::string::npos || usesStaticVariables(capability) ||
                !seen.insert(std::string(name) + '\0' + capability).second) {
                continue;
            }
            for (const std::vector<int>& p : parameterSets(name)) {
                // tparm is given nine parameters whatever the capability uses; cup fills two and
                // the rest stay 0.
                long l[9] = {};
                for (size_t i = 0; i < p.size(); ++i) {
                    l[i] = p[i];
                }
                // The result lies in the library's own buffer, which the next tparm call may
                // overwrite, so it is compared within this round.
                const char* library = tparm(const_cast<char*>(value), l[0], l[1], l[2], l[3], l[4],
                                            l[5], l[6], l[7], l[8]);
                ASSERT_NE(library, nullptr) << entry << " " << name;
                // The library's string ends at a NUL that %c gives.
                const std::string ours =
                    expandParameters(capability, p.data(), static_cast<int>(p.size()));
                EXPECT_EQ(ours.substr(0, ours.find('\0')), library)
                    << entry << " " << name << " " << p[0];
                ++expansions;
            }
        }
        // The caller's terminal is made current first, so that cur_term does not point at the one
        // being freed.
        set_curterm(callers);
        del_curterm(loaded);
    }
    std::printf("expanded as the library does: %d entries, %zu distinct strings, %d expansions\n",
                entries, seen.size(), expansions);
    // Without a lower bound the test would pass having compared nothing when no database is found.
    EXPECT_GT(entries, 20);
}

} // namespace
