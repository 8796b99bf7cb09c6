// The start-up intro of DAXO: adapter report, display colour setup, loading banner.
#pragma once

// Runs the whole intro and ends the program; never returns.
[[noreturn]] void daxoIntro();
