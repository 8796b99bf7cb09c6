// Numbers as text and printing without conversions, run on the harness's emulated PC.
#include <gtest/gtest.h>

#include <screentools/screentools.h>
#include <screentools/test_pc.h>
#include <screentools/textconsole.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace screentools;

namespace {

// Copies exactly length bytes, so the comparison neither looks for a terminator nor stops at a
// zero byte.
std::string text(const ByteString& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.bytes), bytes.length);
}

TEST(NumberText, DecimalAndHexadecimalOfEveryWidth) {
    struct Case {
        ByteString made;
        const char* expected;
    };
    // The conversions run while this table is built, outside any TestPc run, so it may hold only
    // arguments that are accepted. Blank padding goes before the sign ("  -7"), zero padding after
    // it ("-007"). For negative numbers the argument's type sets the hexadecimal digits: -1 gives
    // FFFF as int16_t but FFFFFFFF as int.
    const std::vector<Case> cases = {
        {decimal(0), "0"},
        {decimal(42), "42"},
        {decimal(-7), "-7"},
        {decimal(int16_t{-32768}), "-32768"},
        {decimal(7, 3), "  7"},
        {decimal(-7, 4), "  -7"},
        {decimal(7, 3, '0'), "007"},
        {decimal(-7, 4, '0'), "-007"},
        {decimal(12345, 3), "12345"}, // a width is a least, never a cut
        {decimal(4294967295u), "4294967295"},
        {decimal(-2147483647L - 1), "-2147483648"},
        {decimal(int64_t{4294967295}), "4294967295"},
        {decimal(uint8_t{200}, 5, '.'), "..200"},
        {hexadecimal(0), "0"},
        {hexadecimal(255), "FF"},
        {hexadecimal(10, 4), "000A"},
        {hexadecimal(int16_t{-1}), "FFFF"},
        {hexadecimal(-1), "FFFFFFFF"},
        {hexadecimal(static_cast<int8_t>(-2)), "FE"},
        {hexadecimal(0xDEADBEEFull), "DEADBEEF"},
    };
    // The index goes into the message because a failed comparison alone would not tell which entry
    // it came from.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(text(cases[i].made), cases[i].expected) << "case " << i;
    }
}

// The console's report for a refused argument: the message and the argument's position.
void expectRefused(const std::function<void()>& call, const std::string& report,
                   const std::string& location) {
    // A fresh PC for each call, so the output compared below holds this one report and nothing
    // from an earlier refusal.
    TestPc pc;
    const TestRun run = pc.run(call);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\r\n" + report + " in module TEST at address " + location + "\r\n");
}

TEST(NumberText, ArgumentsOutOfRangeEndTheProgram) {
    // The last group of the address follows the refused argument: 1 for the value, 2 for the
    // width, 3 for the fill. The second value is -2147483649, one below the least number the table
    // above converts.
    expectRefused([] { decimal(static_cast<int64_t>(1) << 40); }, "Overflow", "0020:0001");
    expectRefused([] { decimal(int64_t{-2147483647} - 2); }, "Overflow", "0020:0001");
    expectRefused([] { hexadecimal(static_cast<int64_t>(-1)); }, "Overflow", "0020:0001");
    expectRefused([] { decimal(1, 256); }, "Illegal function call", "0020:0002");
    expectRefused([] { hexadecimal(1, -1); }, "Illegal function call", "0020:0002");
    expectRefused([] { decimal(1, 2, 300); }, "Illegal function call", "0020:0003");
}

TEST(Printing, LiteralsByteStringsAndPlacesPrintAsPrintTextDoes) {
    TestPc pc;
    // printLine leaves the position on row 2, and each printAt then goes to its own place, so the
    // rows checked below do not touch each other.
    const TestRun run = pc.run([] {
        clearScreen();
        print("Count: ");
        print(decimal(12, 4, '0'));
        printLine(byteStringOf("!"));
        printAt(Position{5, 70}, Attribute{Colour::kYellow, Colour::kBlue, true}, "Blinking");
        printAt(Position{7, 1}, "plain");
    });
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(pc.row(1), "Count: 0012!");
    EXPECT_EQ(pc.cursor().row, 7); // the line end moved on, then printAt placed the text
    // Columns 70-77: the text fits on its row.
    EXPECT_EQ(pc.row(5), std::string(69, ' ') + "Blinking");
    // 0x80 is the blink bit, 0x10 the blue background (1 shifted left by four) and 14 the yellow
    // foreground: 0x9E together.
    EXPECT_EQ(pc.attributeAt(Position{5, 70}), 0x80 | 0x10 | 14);
    EXPECT_EQ(pc.coloursAt(Position{5, 77}), (Attribute{Colour::kYellow, Colour::kBlue, true}));
    EXPECT_EQ(pc.row(7), "plain");
    EXPECT_EQ(pc.attributeAt(Position{7, 1}), 0x80 | 0x10 | 14) << "the colours stay set";
}

TEST(Printing, PlainCharCountsAreCheckedAsInts) {
    TestPc pc;
    const TestRun run = pc.run([] {
        clearScreen();
        // 300 characters on 80 columns fill rows 1 to 3 (240) and leave 60 for row 4.
        printRepeated('-', 300, false);
        locate(10, 1);
        ByteString line = byteStringRepeat('\xC4', 3); // a char above 127 is its byte
        byteStringAppendByte(line, '\xB3');
        print(line);
    });
    EXPECT_EQ(run.status, 0);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(pc.row(row), std::string(80, '-'));
    }
    EXPECT_EQ(pc.row(4), std::string(60, '-'));
    EXPECT_EQ(pc.row(10), "\xC4\xC4\xC4\xB3");
    // The count is the second argument of both functions, hence 0002. A negative count ends the
    // program; it is not taken as zero or as a large unsigned number.
    expectRefused([] { printRepeated('-', -1, false); }, "Illegal function call", "0020:0002");
    expectRefused([] { byteStringRepeat('x', -1); }, "Illegal function call", "0020:0002");
}

} // namespace
