// The timer arithmetic of the DOS build's waits, midnight included.
#include <gtest/gtest.h>

#include "dos_ticks.h"

namespace screentools {
namespace {

TEST(DosTicks, ElapsedTicksWithinADayAndAcrossMidnight) {
    EXPECT_EQ(dosTicksBetween(1000, 1000), 0u);
    EXPECT_EQ(dosTicksBetween(1000, 1073), 73u);
    // 20 ticks before midnight to 16 after: the count went back to 0 on the way.
    EXPECT_EQ(dosTicksBetween(kDosTicksPerDay - 20, 16), 36u);
    EXPECT_EQ(dosTicksBetween(kDosTicksPerDay - 1, 0), 1u);
    // A counter that runs past the day's end (some emulators never roll it over) still counts.
    EXPECT_EQ(dosTicksBetween(kDosTicksPerDay - 20, kDosTicksPerDay + 16), 36u);
}

} // namespace
} // namespace screentools
