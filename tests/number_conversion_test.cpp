/*
 * Feeds entry texts to convertNumber and compares outcome and value with tables, one table for
 * each part of the number syntax. Each test hands its table to expectCases, which converts every
 * entry through convert. Together the tables fix which check wins when an entry breaks several
 * rules: unreadable text comes before a type mismatch or an overflow, and a mismatch before an
 * overflow.
 */
#include <gtest/gtest.h>

#include <string>

#include "number_conversion.h"

using namespace screentools;

namespace {

const NumberOutcome kOk = kNumberAccepted;
const NumberOutcome kOverflow = kNumberOverflow;
const NumberOutcome kMismatch = kNumberTypeMismatch;
const NumberOutcome kRedo = kNumberUnreadable;

// In these tables value is 0 wherever the outcome is not kOk, so a refused entry must not leave a
// partial result behind.
struct Case {
    const char* entry;
    NumberOutcome outcome;
    int16_t value;
};

// The text passes through a C string, so an entry with a zero byte inside would be cut off there.
NumberConversion convert(const std::string& text) {
    return convertNumber(byteStringOf(text.c_str()));
}

// The count has to come from the caller, because the array arrives here as a bare pointer and
// sizeof would no longer give its length. EXPECT rather than ASSERT lets the remaining entries run
// after a failure.
void expectCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const NumberConversion got = convert(cases[i].entry);
        EXPECT_EQ(got.outcome, cases[i].outcome) << "entry \"" << cases[i].entry << "\"";
        EXPECT_EQ(got.value, cases[i].value) << "entry \"" << cases[i].entry << "\"";
    }
}

// Blanks are skipped even between digits, so "1 5" is 15. The range is lopsided, as in any 16-bit
// word: -32768 fits and 32768 doesn't. Leading zeros don't count towards the size, however many
// there are.
TEST(NumberConversion, DecimalIntegersSignsAndBlanks) {
    const Case cases[] = {
        {"", kOk, 0},
        {"   ", kOk, 0},
        {"7", kOk, 7},
        {"  42  ", kOk, 42},
        {"1 5", kOk, 15},
        {"- 3", kOk, -3},
        {"+12", kOk, 12},
        {"+ 1 2", kOk, 12},
        {"-0", kOk, 0},
        {"007", kOk, 7},
        {"32767", kOk, 32767},
        {"-32768", kOk, -32768},
        {"32768", kOverflow, 0},
        {"-32769", kOverflow, 0},
        {"40000", kOverflow, 0},
        {"99999999999999999999", kOverflow, 0},
        {"000000000000000000000000000012", kOk, 12},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// Only an exact half goes to the even neighbour: 2.5 gives 2, but 2.5000000001 gives 3. The range
// applies to the rounded value, so 32767.5 becomes 32768 and overflows, while -32768.5 rounds to
// -32768 and fits.
TEST(NumberConversion, FractionsRoundToNearestHalvesToEven) {
    const Case cases[] = {
        {"2.5", kOk, 2},
        {"7.5", kOk, 8},
        {"14.5", kOk, 14},
        {"15.5", kOk, 16},
        {"-2.5", kOk, -2},
        {"-3.5", kOk, -4},
        {"0.5", kOk, 0},
        {".5", kOk, 0},
        {"1.5", kOk, 2},
        {"2.5000000001", kOk, 3},
        {"2.4999999999", kOk, 2},
        {"2.50000", kOk, 2},
        {"7.", kOk, 7},
        {"0.05", kOk, 0},
        {"0.9", kOk, 1},
        {"-0.4", kOk, 0},
        {"1 . 5", kOk, 2},
        {"32767.4", kOk, 32767},
        {"32767.5", kOverflow, 0},
        {"-32768.5", kOk, -32768},
        {"-32768.6", kOverflow, 0},
        {"-32769.5", kOverflow, 0},
        {"99999.5", kOverflow, 0},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// The exponent moves the point before rounding: 25d-1 is 2.5 and gives 2, 35E-1 is 3.5 and gives
// 4. Exponents too long for an integer must still act by their size and sign: zero stays zero, 1
// overflows or vanishes. Long digit strings keep their leading digits, so 12345678901234567890E-15
// is 12345.67... and gives 12346.
TEST(NumberConversion, ExponentsWithEOrD) {
    const Case cases[] = {
        {"1.5E1", kOk, 15},
        {"2D0", kOk, 2},
        {"1e3", kOk, 1000},
        {"25d-1", kOk, 2},
        {"35E-1", kOk, 4},
        {"1E+4", kOk, 10000},
        {"1 E 2", kOk, 100},
        {"- 1 . 5 e 1", kOk, -15},
        {"3.2767E4", kOk, 32767},
        {"3.2768E4", kOverflow, 0},
        {"1E5", kOverflow, 0},
        {"1E-1", kOk, 0},
        {"0E99999999999999", kOk, 0},
        {"1E99999999999999", kOverflow, 0},
        {"1E-99999999999999", kOk, 0},
        {"12345678901234567890E-15", kOk, 12346},
        {"0.000000000000000000000000000000000000000000000000000000000000001E63", kOk, 1},
        {"1E", kRedo, 0},
        {"1E-", kRedo, 0},
        {"E5", kRedo, 0},
        {"1E5.0", kRedo, 0},
        {"1E2E3", kRedo, 0},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// The % suffix demands a whole value, not whole spelling: 1.0% and 1.5E1% pass, 15E-1% doesn't.
// Even 1E-400% is a mismatch, since the fraction is tiny but not zero. 40000.5% breaks both rules
// and reports the mismatch.
TEST(NumberConversion, TypeSuffixes) {
    const Case cases[] = {
        {"12%", kOk, 12},          {"12!", kOk, 12},         {"12#", kOk, 12},
        {"12&", kOk, 12},          {"12 %", kOk, 12},        {"2.5!", kOk, 2},
        {"7.5#", kOk, 8},          {"1.0%", kOk, 1},         {"1.5E1%", kOk, 15},
        {"1.5%", kMismatch, 0},    {"15E-1%", kMismatch, 0}, {"40000.5%", kMismatch, 0},
        {"1E-400%", kMismatch, 0}, {"40000%", kOverflow, 0}, {"12%%", kRedo, 0},
        {"12%3", kRedo, 0},        {"%", kRedo, 0},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// The digits form a 16-bit word that is then read as signed, so &HFFFF is -1. A minus sign applies
// after that: -&HFFFF gives 1, while -&H8000 would be 32768 and overflows. A bare & means octal.
// Unlike in decimal entries, blanks inside the number or before its suffix make it unreadable.
TEST(NumberConversion, HexadecimalAndOctalReadAsSixteenBitWords) {
    const Case cases[] = {
        {"&H0", kOk, 0},
        {"&HFF", kOk, 255},
        {"&hff", kOk, 255},
        {"&H7FFF", kOk, 32767},
        {"&H8000", kOk, -32768},
        {"&HFFFF", kOk, -1},
        {"&H10000", kOverflow, 0},
        {"&H0000000000FFFF", kOk, -1},
        {"&HFFFFFFFFFFFF", kOverflow, 0},
        {"&O17", kOk, 15},
        {"&o17", kOk, 15},
        {"&17", kOk, 15},
        {"&O77777", kOk, 32767},
        {"&O100000", kOk, -32768},
        {"&177777", kOk, -1},
        {"&O200000", kOverflow, 0},
        {"  &H1F  ", kOk, 31},
        {"&HFF%", kOk, 255},
        {"&HFFFF&", kOk, -1},
        {"-&H10", kOk, -16},
        {"- &O7", kOk, -7},
        {"-&HFFFF", kOk, 1},
        {"-&H8000", kOverflow, 0},
        {"+&H10", kOk, 16},
        {"&H", kRedo, 0},
        {"&O", kRedo, 0},
        {"&", kRedo, 0},
        {"&8", kRedo, 0},
        {"&O19", kRedo, 0},
        {"&HFG", kRedo, 0},
        {"&H 1F", kRedo, 0},
        {"&H1 F", kRedo, 0},
        {"& H1F", kRedo, 0},
        {"&HFF %", kRedo, 0},
        {"&H10000X", kRedo, 0},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

// The whole text must parse before its size matters, so 40000x is unreadable rather than an
// overflow. A tab doesn't count as a blank.
TEST(NumberConversion, EntriesThatAreNoSingleNumberAreUnreadable) {
    const Case cases[] = {
        {"abc", kRedo, 0},  {"12abc", kRedo, 0},  {"1,2", kRedo, 0},   {"1,", kRedo, 0},
        {",", kRedo, 0},    {"-", kRedo, 0},      {"+", kRedo, 0},     {".", kRedo, 0},
        {"--3", kRedo, 0},  {"1.2.3", kRedo, 0},  {"3-", kRedo, 0},    {"1+1", kRedo, 0},
        {"1\t2", kRedo, 0}, {"40000x", kRedo, 0}, {"1E5 x", kRedo, 0}, {"\xe9", kRedo, 0},
    };
    expectCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(NumberConversion, LongestEntriesConvert) {
    // 255 digits: a huge overflow, and the same digits as a tiny fraction.
    EXPECT_EQ(convert(std::string(255, '9')).outcome, kNumberOverflow);
    // The point and 254 nines make 255 characters, the most the line editor accepts; the value
    // lies just below 1 and rounds up to it.
    EXPECT_EQ(convert("." + std::string(254, '9')).value, 1);
    // A 1 at the very end of a 255-character entry lifts an exact half above it.
    EXPECT_EQ(convert("2.5" + std::string(251, '0') + "1").value, 3);
    // Also 255 characters long, but with zeros to the end, so the half stays exact and goes to the
    // even 2.
    EXPECT_EQ(convert("2.5" + std::string(252, '0')).value, 2);
    EXPECT_EQ(convert(std::string(250, ' ') + "-12").value, -12);
}

} // namespace
