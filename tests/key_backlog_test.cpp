// Keys beyond the 15 that the BIOS buffer holds: they wait in order and move into the buffer as
// the program takes keys, while the console still sees each press at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console_internal.h"
#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

int routineRuns = 0;
void countingRoutine() {
    ++routineRuns;
}

std::string typed;

TEST(KeyBacklog, ABurstOfThreeHundredKeysArrivesWhole) {
    std::string burst;
    for (int i = 0; i < 300; ++i) {
        burst += static_cast<char>('a' + i % 26);
    }
    EmulatedConsole console(AdapterConfig(), "@3 \"" + burst + "\"");
    typed.clear();
    console.run([] {
        sleepSeconds(1); // the burst comes in one go and ends the wait
        while (typed.size() < 300) {
            EXPECT_LE(hostPc().keyBuffer().size(), kKeyBufferCapacity);
            typed += static_cast<char>(consoleWaitForKey() & 0xFF);
        }
        programEnd();
    });
    EXPECT_EQ(typed, burst);
    EXPECT_TRUE(console.pc.keyBacklog().empty());
}

TEST(KeyBacklog, KeysBeyondTheBoundAreDroppedNotThoseBelowIt) {
    EmulatedPc pc;
    KeyEvent press{1, 0x1E, 'a'};
    const size_t offered = kKeyBufferCapacity + kKeyBacklogCapacity + 10;
    for (size_t i = 0; i < offered; ++i) {
        pc.biosKeyboard(press);
    }
    EXPECT_EQ(pc.keyBuffer().size(), kKeyBufferCapacity);
    EXPECT_EQ(pc.keyBacklog().size(), kKeyBacklogCapacity);
    uint16_t key = 0;
    size_t read = 0;
    while (pc.readKey(key)) {
        ++read;
    }
    EXPECT_EQ(read, kKeyBufferCapacity + kKeyBacklogCapacity);
}

TEST(KeyBacklog, FlushEmptiesTheBufferAndWhatWaitsBehindIt) {
    EmulatedPc pc;
    for (int i = 0; i < 40; ++i) {
        pc.biosKeyboard(KeyEvent{1, 0x1E, 'a'});
    }
    pc.flushKeys();
    uint16_t key = 0;
    EXPECT_FALSE(pc.readKey(key));
    EXPECT_TRUE(pc.keyBacklog().empty());
}

// With the buffer full and keys waiting behind it, a press still ends a wait and F1 is still
// trapped at once.
TEST(KeyBacklog, AFullBufferHidesNoPressFromTheConsole) {
    routineRuns = 0;
    EmulatedConsole console(AdapterConfig(), "@0 \"12345678901234567890\" @5 F1");
    console.run([] {
        keyTrapEnable();
        keyTrapInstall(countingRoutine);
        sleepSeconds(2); // the keys before it do not end it; F1 at tick 5 does
        checkKeyTrap();
        programEnd();
    });
    EXPECT_EQ(routineRuns, 1);
    EXPECT_NE(std::find(console.frontEnd.trace().begin(), console.frontEnd.trace().end(),
                        "5 wait ended by F1 after 5 ticks"),
              console.frontEnd.trace().end());
    EXPECT_EQ(console.pc.keyBuffer().size() + console.pc.keyBacklog().size(), 20u);
}

} // namespace
