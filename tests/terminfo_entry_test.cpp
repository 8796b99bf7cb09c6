// The check of compiled terminfo entries before the library reads them: every entry the system
// has passes, and an entry with any count, offset or string outside it is refused; the entry is
// found where the library looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>

#include "support/damaged_terminfo.h"
#include "support/scratch_directory.h"
#include "terminfo_entry.h"

using namespace screentools;

namespace {

// The entry is binary and may hold NUL bytes, so its length is passed along with the pointer. The
// cast gives the check unsigned bytes where std::string stores plain char.
bool sound(const std::string& bytes) {
    return terminfoEntryIsSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(TerminfoEntry, EverySystemEntryIsSound) {
    int checked = 0;
    for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        // The database is two levels deep: a folder such as "v" under the directory, then the
        // entries in it, so vt100 is read from "/usr/share/terminfo/v/vt100".
        for (const std::string& leaf : ScratchDirectory::entriesOf(directory)) {
            const std::string folder = std::string(directory) + "/" + leaf;
            for (const std::string& name : ScratchDirectory::entriesOf(folder)) {
                SCOPED_TRACE(folder + "/" + name);
                EXPECT_TRUE(sound(fileContents(folder + "/" + name)));
                ++checked;
            }
        }
    }
    // With no entry found the loops would run zero times and the test would pass without checking
    // anything.
    EXPECT_GT(checked, 0) << "no terminfo entries on this system";
}

TEST(TerminfoEntry, ADamagedEntryIsRefused) {
    const std::string xterm = systemEntry("xterm-256color");
    const std::string vt100 = systemEntry("vt100");
    ASSERT_FALSE(xterm.empty());
    ASSERT_FALSE(vt100.empty());
    const EntryLayout x = layoutOf(xterm);
    const EntryLayout v = layoutOf(vt100);
    // The extended cases write at offsets taken from this layout, so the test stops here if the
    // entry has no extended part.
    ASSERT_TRUE(x.extended);
    struct Case {
        const char* name;
        // Refers to one of the two strings above, which must outlive the table and stay unchanged.
        const std::string& entry;
        std::function<void(std::string&)> damage;
    };
    // Each case breaks one thing in an entry that is otherwise sound. Offsets count from 0, so one
    // equal to the table size is the first outside it. Cutting to 11 bytes splits the header's
    // last short, at bytes 10 and 11. The last case pads with zeros to exactly 40000 bytes,
    // leaving the entry's own bytes as they were, so that only the length can refuse it.
    const Case cases[] = {
        {"an unknown magic number", xterm, [](std::string& e) { setShortAt(e, 0, 0433); }},
        {"cut inside the header", xterm, [](std::string& e) { e.resize(11); }},
        {"cut inside the string table", vt100,
         [&v](std::string& e) { e.resize(v.tableAt + v.tableSize / 2); }},
        {"names without their NUL", vt100,
         [&v](std::string& e) { e.replace(v.namesAt, v.nameSize, v.nameSize, 'x'); }},
        {"more booleans than there are", vt100, [](std::string& e) { setShortAt(e, 4, 45); }},
        {"a negative count of numbers", vt100, [](std::string& e) { setShortAt(e, 6, -3); }},
        {"a number below -2", vt100, [&v](std::string& e) { setShortAt(e, v.numbersAt, -7); }},
        {"a string offset past the table", vt100,
         [&v](std::string& e) { setShortAt(e, v.stringOffsetsAt, v.tableSize); }},
        {"a negative string offset", vt100,
         [&v](std::string& e) { setShortAt(e, v.stringOffsetsAt, -300); }},
        {"a last string without its NUL", vt100,
         [&v](std::string& e) { e[v.tableAt + v.tableSize - 1] = 'x'; }},
        {"a string table larger than the file", vt100,
         [](std::string& e) { setShortAt(e, 10, 0x7000); }},
        {"an extended name offset far outside the table", xterm,
         [&x](std::string& e) { setShortAt(e, x.extendedStringNameOffsetsAt, -24392); }},
        {"an extended name offset just past the names", xterm,
         [&x](std::string& e) { setShortAt(e, x.extendedNameOffsetsAt, x.extendedTableSize - 1); }},
        {"a negative extended count", xterm,
         [&x](std::string& e) { setShortAt(e, x.extendedAt + 4, -1); }},
        {"an extended table larger than the file", xterm,
         [&x](std::string& e) { setShortAt(e, x.extendedAt + 8, 0x7F00); }},
        {"the extended table cut short", xterm, [](std::string& e) { e.resize(e.size() - 5); }},
        {"longer than an entry may be", xterm,
         [](std::string& e) { e.append(40000 - e.size(), '\0'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's damage out of the next.
        std::string damaged = c.entry;
        c.damage(damaged);
        EXPECT_FALSE(sound(damaged));
    }
    // The undamaged originals still pass, so the refusals above come from the damage alone.
    EXPECT_TRUE(sound(xterm));
    EXPECT_TRUE(sound(vt100));
}

TEST(TerminfoEntry, IsFoundWhereTheLibraryLooks) {
    ScratchDirectory scratch;
    const std::string vt100 = systemEntry("vt100");
    // The same bytes go to all three places, so only the returned path tells which one was chosen.
    placeEntry(scratch.path() + "/own", "vt100", vt100);
    ::mkdir((scratch.path() + "/home").c_str(), 0755);
    placeEntry(scratch.path() + "/home/.terminfo", "vt100", vt100);
    placeEntry(scratch.path() + "/listed", "vt100", vt100);
    struct Case {
        const char* terminfo; // nullptr: unset
        const char* home;
        const char* terminfoDirs;
        std::string found;
    };
    // The cases keep pointers into these strings, which therefore have to live as long as the
    // table.
    const std::string own = scratch.path() + "/own", home = scratch.path() + "/home",
                      listed = scratch.path() + "/listed";
    // Asked before the loop changes the environment; the last case expects this same path.
    const std::string system = terminfoEntryPath("vt100");
    // Splits into "/nowhere", an empty member and the listed directory. The empty member stands
    // for the system's place and comes first, so the system's entry wins although the listed
    // directory has one too.
    const std::string emptyMember = "/nowhere::" + listed;
    // The cases drop one place at a time: TERMINFO wins over the other two, then the home
    // directory's .terminfo over TERMINFO_DIRS, then TERMINFO_DIRS is left.
    const Case cases[] = {
        {own.c_str(), home.c_str(), listed.c_str(), own + "/v/vt100"},
        {"/nowhere", home.c_str(), listed.c_str(), home + "/.terminfo/v/vt100"},
        {nullptr, "/nowhere", listed.c_str(), listed + "/v/vt100"},
        {nullptr, "/nowhere", emptyMember.c_str(), system},
    };
    const char* savedHome = std::getenv("HOME");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string homeBefore = savedHome != nullptr ? savedHome : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        // Unsetting matters in the third case, which would otherwise still see "/nowhere" from the
        // second.
        c.terminfo ? ::setenv("TERMINFO", c.terminfo, 1) : ::unsetenv("TERMINFO");
        ::setenv("HOME", c.home, 1);
        ::setenv("TERMINFO_DIRS", c.terminfoDirs, 1);
        // The path has to follow the environment at each call; an answer remembered from an
        // earlier case would fail here.
        EXPECT_EQ(terminfoEntryPath("vt100"), c.found);
    }
    ::unsetenv("TERMINFO");
    ::unsetenv("TERMINFO_DIRS");
    ::setenv("HOME", homeBefore.c_str(), 1);
    EXPECT_EQ(terminfoEntryPath("no-such-terminal"), "");
}

} // namespace
