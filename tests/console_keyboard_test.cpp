/*
 * Checks the timed wait, the F1 key trap and the key reader against scripted keys that arrive at
 * given ticks. Time is the emulator's tick count, so waits are compared exactly. Once the trap is
 * enabled, an F1 press sets a pending mark instead of entering the key buffer, and checkKeyTrap
 * later turns that mark into one run of the installed routine. Other keys stay in the buffer until
 * readKey or waitKey takes them, which is why many tests end by looking at what the buffer still
 * holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_fixture.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// The tick count of each wait, from the trace line "T wait ... after N ticks".
std::vector<std::string> waitEnds(const ScriptedFrontEnd& frontEnd) {
    std::vector<std::string> ends;
    for (const std::string& line : frontEnd.trace()) {
        if (line.find(" wait ") != std::string::npos && line.find(" after ") != std::string::npos) {
            // Keeps the text from "wait " onwards and drops the tick in front, so that the result
            // can be compared as a fixed string.
            ends.push_back(line.substr(line.find("wait ")));
        }
    }
    return ends;
}

TEST(SleepSeconds, LastsTheExactTickCountWithoutKeys) {
    // The counts are seconds times 18.2, rounded to the nearest tick: 3 seconds give 54.6, hence
    // 55, and 2 give 36.4, hence 36. Rounding down would fail at 3, rounding up at 1.
    const std::pair<int16_t, uint32_t> cases[] = {
        {1, 18}, {2, 36}, {3, 55}, {4, 73}, {5, 91}, {8, 146}, {9, 164}, {10, 182}, {13, 237},
    };
    for (const auto& [seconds, ticks] : cases) {
        SCOPED_TRACE(seconds);
        EmulatedConsole console;
        console.run([seconds = seconds] {
            sleepSeconds(seconds);
            programEnd();
        });
        EXPECT_EQ(console.frontEnd.now(), ticks);
    }
}

TEST(SleepSeconds, ZeroOrNegativeDoesNotWait) {
    EmulatedConsole console;
    console.run([] {
        sleepSeconds(0);
        sleepSeconds(-3);
        programEnd();
    });
    EXPECT_EQ(console.frontEnd.now(), 0u);
}

TEST(SleepSeconds, AnyKeyGoingDownEndsItAndACharacterKeyStaysInTheBuffer) {
    // Shift and CapsLock produce no character and Ctrl+C is no break here, yet each ends the wait.
    // Undisturbed, 4 seconds would last 73 ticks, so ending at 30 is due to the key.
    const char* const keys[] = {"@30 \"x\"", "@30 Shift", "@30 CapsLock", "@30 F1", "@30 Ctrl+C"};
    for (const char* script : keys) {
        SCOPED_TRACE(script);
        EmulatedConsole console(AdapterConfig(), script);
        console.run([] {
            sleepSeconds(4);
            programEnd();
        });
        EXPECT_EQ(console.frontEnd.now(), 30u);
        EXPECT_EQ(waitEnds(console.frontEnd),
                  std::vector<std::string>{"wait ended by key after 30 ticks"});
    }
    EmulatedConsole typed(AdapterConfig(), "@30 \"x\"");
    typed.run([] {
        sleepSeconds(4);
        programEnd();
    });
    ASSERT_EQ(typed.pc.keyBuffer().size(), 1u);
    // A buffer entry holds the scan code in the high byte and the character in the low one: 0x2D
    // is the X key and 0x78 is 'x'.
    EXPECT_EQ(typed.pc.keyBuffer().front(), 0x2D78) << "the key is not consumed";
}

TEST(SleepSeconds, AKeyPressedBeforeTheWaitDoesNotEndIt) {
    EmulatedConsole console(AdapterConfig(), "@0 \"a\"");
    console.run([] {
        sleepSeconds(3);
        programEnd();
    });
    // The full 55 ticks for 3 seconds: the wait reacts to a new press, not to a key already in the
    // buffer.
    EXPECT_EQ(console.frontEnd.now(), 55u);
    EXPECT_EQ(console.pc.keyBuffer().size(), 1u);
}

TEST(SleepSeconds, KeyReleasesDoNotEndIt) {
    EmulatedConsole console;
    // The first field is 0 for a release and 1 for a press, so this is the A key going up in the
    // middle of the wait.
    console.frontEnd.addKeys({{10, KeyEvent{0, 0x1E, 'a'}}});
    console.run([] {
        sleepSeconds(1);
        programEnd();
    });
    EXPECT_EQ(console.frontEnd.now(), 18u);
}

// Runs of the test routine; each test that uses it starts it at 0.
int routineRuns = 0;
void countingRoutine() {
    ++routineRuns;
    // While the routine runs, the trap is suspended: presses are remembered, not dispatched.
    sleepSeconds(1);
    // The routine still counts as running at this point, so the call must not start a nested run;
    // a remembered press is left for the next call after the routine returns.
    checkKeyTrap();
}

TEST(KeyTrap, PressWhileRoutineRunsGivesExactlyOneMoreRun) {
    routineRuns = 0;
    // F1 before enabling is an ordinary key; two presses during the first run collapse into one.
    EmulatedConsole console(AdapterConfig(), "@0 F1 @5 F1 @10 F1 F1");
    console.run([] {
        checkKeyTrap();
        keyTrapEnable();
        keyTrapInstall(countingRoutine);
        sleepSeconds(1); // ended at tick 5 by the trapped F1
        checkKeyTrap();  // run 1, during which F1 comes twice
        checkKeyTrap();  // run 2
        checkKeyTrap();  // nothing pending
        programEnd();
    });
    // One run for the press at tick 5 and one for the pair at tick 10, which share a single
    // pending mark.
    EXPECT_EQ(routineRuns, 2);
    ASSERT_EQ(console.pc.keyBuffer().size(), 1u) << "only the F1 before enabling is buffered";
    EXPECT_EQ(console.pc.keyBuffer().front(), 0x3B00);
}

TEST(KeyTrap, PendingPressWaitsForTheRoutineToBeInstalled) {
    routineRuns = 0;
    EmulatedConsole console(AdapterConfig(), "@0 Shift+F1");
    console.run([] {
        // The trap is enabled without a routine, so the press is marked as pending but has nothing
        // to run. The two checks that follow must neither fail nor clear the mark, or the run
        // after installation would be lost.
        keyTrapEnable();
        checkKeyTrap();
        checkKeyTrap();
        EXPECT_EQ(routineRuns, 0);
        keyTrapInstall(countingRoutine);
        checkKeyTrap();
        programEnd();
    });
    EXPECT_EQ(routineRuns, 1);
    EXPECT_TRUE(console.pc.keyBuffer().empty()) << "a trapped F1 never reaches the buffer";
}

TEST(KeyTrap, EveryFormOfFOneIsTakenOnceEnabled) {
    for (const char* key : {"F1", "Shift+F1", "Ctrl+F1", "Alt+F1"}) {
        SCOPED_TRACE(key);
        routineRuns = 0;
        EmulatedConsole console(AdapterConfig(), std::string("@3 ") + key + " @4 F2");
        console.run([] {
            keyTrapEnable();
            keyTrapInstall([] { ++routineRuns; });
            // F1 ends this wait at tick 3 and the check below runs the routine. F2 then ends the
            // second wait at tick 4 and stays in the buffer as 0x3C00.
            sleepSeconds(1);
            checkKeyTrap();
            sleepSeconds(1);
            programEnd();
        });
        EXPECT_EQ(routineRuns, 1);
        ASSERT_EQ(console.pc.keyBuffer().size(), 1u) << "other keys are never taken";
        EXPECT_EQ(console.pc.keyBuffer().front(), 0x3C00);
    }
}

std::string text(const ByteString& key) {
    // Built from pointer and length, because key strings may contain zero bytes at which a plain C
    // string would stop.
    return std::string(reinterpret_cast<const char*>(key.bytes), key.length);
}

TEST(KeyReader, GivesEachKeyAsTheKeyStringTheAltDecoderTakes) {
    struct Case {
        const char* script;
        bool trap;
        std::string keys; // the key strings waitKey gave before the "." that ends each script
        int trapRuns;
    };
    // A character key gives one byte. Keys without a character give a zero byte and then the scan
    // code, so Alt+X is 0x00 0x2D and Ctrl+Break is two zero bytes. The explicit lengths keep
    // those zeros in the expected strings.
    const Case cases[] = {
        {"@2 \"a\" \"Z\"", false, "aZ", 0},
        {"@2 Enter Esc", false, "\r\x1B", 0},
        {"@2 Alt+X F2", false, std::string("\0\x2D\0\x3C", 4), 0},
        {"@2 Ctrl+Break", false, std::string("\0\0", 2), 0},
        {"@2 F1 Shift+F1", false, std::string("\0\x3B\0\x54", 4), 0},
        // Trapped, F1 in any shift state is never given; it leaves the pending mark instead.
        {"@2 F1 \"b\" Alt+F1 \"c\"", true, "bc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        routineRuns = 0;
        std::string keys;
        EmulatedConsole console(AdapterConfig(), std::string(c.script) + " \".\"");
        const ProgramOutcome result = console.run([&] {
            if (c.trap) {
                keyTrapEnable();
                keyTrapInstall([] { ++routineRuns; });
            }
            for (std::string key = text(waitKey()); key != "."; key = text(waitKey())) {
                keys += key;
            }
            // Both trapped presses of the last case came while waitKey was reading, so they have
            // merged into one mark and this single check gives the one run expected.
            checkKeyTrap();
            programEnd();
        });
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(routineRuns, c.trapRuns);
        EXPECT_TRUE(console.pc.keyBuffer().empty());
    }
}

TEST(KeyReader, ReadKeyGivesWhatIsWaitingAndWaitKeyIdlesUntilTheNextKey) {
    EmulatedConsole console(AdapterConfig(), "@0 \"p\" @40 \"q\"");
    std::vector<std::string> read;
    uint32_t waitedUntil = 0;
    const ProgramOutcome result = console.run([&] {
        read.push_back(text(readKey()));
        // An empty string means that no key is waiting; readKey returns at once and lets no time
        // pass.
        read.push_back(text(readKey())); // nothing until tick 40
        read.push_back(text(waitKey()));
        waitedUntil = console.frontEnd.now();
        read.push_back(text(readKey()));
        programEnd();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read, (std::vector<std::string>{"p", "", "q", ""}));
    EXPECT_EQ(waitedUntil, 40u);
}

TEST(KeyReader, TheShiftStateReadRightAfterAKeyIsTheOneItWasPressedWith) {
    // A terminal reports the modifier with its key and lets it go right after: all four events
    // come at once.
    const uint8_t kScanAlt = 0x38, kScanX = 0x2D, kAltFlag = 0x08;
    EmulatedConsole console;
    console.frontEnd.addKeys({{5, KeyEvent{1, kScanAlt, 0}},
                              {5, KeyEvent{1, kScanX, 0}},
                              {5, KeyEvent{0, kScanX, 0}},
                              {5, KeyEvent{0, kScanAlt, 0}}});
    uint8_t flagsAtKey = 0;
    std::string key;
    console.run([&] {
        key = text(waitKey());
        // Has to be read before anything else takes events. The release of Alt is already due at
        // the same tick, and had waitKey taken it too, the flag would be gone by now.
        flagsAtKey = console.pc.shiftFlags();
        sleepSeconds(1); // takes the rest
        programEnd();
    });
    EXPECT_EQ(key, std::string("\0\x2D", 2));
    EXPECT_EQ(flagsAtKey & kAltFlag, kAltFlag);
    EXPECT_EQ(console.pc.shiftFlags() & kAltFlag, 0);
}

} // namespace
