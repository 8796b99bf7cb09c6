// The harness itself: runs one after another in this process, each starting afresh; keys on a
// virtual clock; the screen as the program left it, however it ended.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <stdexcept>
#include <string>

using namespace screentools;

namespace {

TEST(TestPc, EachRunStartsWithTheToolkitAsAtProgramStart) {
    {
        TestPc colour;
        const TestRun run = colour.run([] {
            RecolourRegion(Rect{1, 80, 1, 25}, Colour::kYellow, Colour::kBlue); // takes mode 3
            SaveRegion(1, 10, 1, 1, 5);                                         // never restored
            keyTrapEnable();
        });
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(colour.attributeAt({25, 80}), 0x1E);
    }
    // A monochrome PC next: its text page is at B000h, which setRegionAttributes must take
    // afresh rather than keep the colour page of the last run.
    TestPc mono("mda");
    mono.keys("F1");
    ByteString key{};
    const TestRun run = mono.run([&key] {
        RecolourRegion(Rect{1, 80, 1, 25}, Colour::kBlack, Colour::kWhite);
        printAt(Position{3, 1}, decimal(freeSaveSlot()));
        RestoreRegion(1, 10, 2, 2, 5); // slot 5 holds nothing now
        key = waitKey();               // the F1 trap is off again
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(mono.attributeAt({25, 80}), 0x70);
    EXPECT_EQ(mono.row(3), "1");
    EXPECT_TRUE(key == keys::kF1);
}

TEST(TestPc, KeysComeOnTheVirtualClock) {
    TestPc pc;
    pc.keys("@100 \"x\"");
    uint32_t startTick = 0;
    ByteString typed{};
    const TestRun run = pc.run([&] {
        sleepSeconds(4); // 73 ticks, in no time at all
        startTick = pc.tick();
        sleepSeconds(4); // ended by the key at tick 100
        typed = readKey();
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(startTick, 73u);
    EXPECT_EQ(run.tick, 100u);
    EXPECT_TRUE(typed == Key::character('x'));
    // A later script counts from where the clock stands.
    pc.keys("+5 Esc");
    const TestRun next = pc.run([] { waitKey(); });
    EXPECT_EQ(next.tick, 105u);
}

TEST(TestPc, TheScreenStaysAsTheProgramLeftIt) {
    const WindowStyle style{Attribute{Colour::kBlack, Colour::kWhite}};
    TestPc waiting;
    const TestRun stopped = waiting.run([&style] {
        Window window(Rect{10, 30, 5, 10}, style);
        window.print({1, 1}, "waiting");
        waitKey(); // the script has no key
    });
    EXPECT_FALSE(stopped.ended);
    EXPECT_TRUE(stopped.waitedForKey);
    EXPECT_EQ(stopped.status, -1);
    EXPECT_EQ(waiting.row(6), std::string(9, ' ') + "\xB3waiting" + std::string(12, ' ') + "\xB3");

    TestPc ending;
    const TestRun ended = ending.run([&style] {
        Window window(Rect{10, 30, 5, 10}, style);
        programExit(3); // the window is not put back: the program has ended
    });
    EXPECT_TRUE(ended.ended);
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(ending.characterAt({5, 10}), 0xDA);
}

TEST(TestPc, AFatalErrorOnTheScreenWaitsForItsKey) {
    TestPc pc;
    pc.redirected(false).keys("+10 Esc"); // after the pause that empties the keyboard buffer
    const TestRun run = pc.run([] { locate(26, 1); }, "HELLO");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(pc.row(2), "Illegal function call in module HELLO at address 0001:0002");
    EXPECT_EQ(pc.row(4), "Hit any key to return to system");
}

TEST(TestPc, UnknownAdaptersScriptsAndExceptionsOfTheBodyAreTheTestsExceptions) {
    EXPECT_THROW(TestPc("vga2"), std::invalid_argument);
    TestPc pc;
    EXPECT_THROW(pc.keys("NoSuchKey"), std::invalid_argument);
    EXPECT_THROW(pc.run([] { throw std::out_of_range("the body's own"); }), std::runtime_error);
    EXPECT_EQ(pc.run([] {}).status, 0) << "the next run goes on as usual";
}

} // namespace
