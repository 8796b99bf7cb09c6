#include <gtest/gtest.h>

#include "type_ahead.h"

using namespace screentools;

namespace {

TEST(TypeAhead, PrintableCharactersUpToTheFirstOtherKeyAreGivenBack) {
    const struct {
        std::deque<uint16_t> keys;
        std::string bytes;
    } cases[] = {
        {{0x2D78}, "x"},
        {{0x2D78, 0x1E61, 0x3920}, "xa "},
        {{0x0082}, "\xC3\xA9"},          // code page 437 82h is é
        {{0x2D78, 0x1C0D, 0x1E61}, "x"}, // Enter: nothing after it runs by itself
        {{0x2E03, 0x2D78}, ""},          // Ctrl+C
        {{0x3B00, 0x2D78}, ""},          // an extended key (F1)
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typeAheadBytes(c.keys), c.bytes);
    }
}

} // namespace
