// The terminal is brought up to date before the output file is flushed to disk: what the program
// has drawn goes out first, so that nothing on the screen waits for the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "emulated_pc.h"
#include "intro.h"
#include "program_runner.h"
#include "support/scratch_directory.h"
#include "terminal_front_end.h"
#include "textconsole.h"

using namespace screentools;

namespace {

// One write to the terminal and what CFGDAXO.DAT held at that moment.
struct TerminalWrite {
    std::string bytes;
    std::string fileThen;
};

// Runs the intro's console on a terminal front end whose writes (each with what CFGDAXO.DAT
// held at that moment) are kept: a clear, a line, the configuration written, and `after`.
std::vector<TerminalWrite> writesOfARun(const std::function<void()>& after) {
    std::vector<TerminalWrite> writes;
    TerminalOptions options;
    options.inputIsTerminal = false;
    options.outputIsTerminal = true;
    options.writer = [&writes](const std::string& bytes) {
        const bool folder = std::filesystem::is_directory("CFGDAXO.DAT");
        writes.push_back({bytes, folder ? "<folder>" : fileContents("CFGDAXO.DAT")});
    };
    EmulatedPc pc;
    TerminalFrontEnd frontEnd(options);
    ProgramRunner runner(pc, frontEnd);
    runner.run(
        "DAXOINTR",
        [&after] {
            clearScreen();
            printLine("before the file");
            daxo::writeDisplayConfig(7, 0, 0);
            after();
        },
        BodyReturn::kLeavesRunning);
    return writes;
}

TEST(ScreenBeforeFileFlush, TheScreenAsItStandsGoesOutBeforeTheFileIsCommitted) {
    for (const char* oldLine : {"", "15,1,0\r\n"}) {
        SCOPED_TRACE(oldLine[0] == '\0' ? "no old file" : "old file");
        ScratchDirectory scratch;
        if (oldLine[0] != '\0') {
            writeFileContents("CFGDAXO.DAT", oldLine);
        }
        const std::vector<TerminalWrite> writes = writesOfARun([] {
            printLine("after the file");
            programEnd();
        });

        ASSERT_FALSE(writes.empty());
        const TerminalWrite& first = writes.front();
        EXPECT_NE(first.bytes.find("before the file"), std::string::npos) << first.bytes;
        EXPECT_EQ(first.bytes.find("after the file"), std::string::npos);
        EXPECT_EQ(first.fileThen, oldLine[0] == '\0' ? "<missing>" : oldLine)
            << "the screen went out before the new file was in place";
        EXPECT_NE(writes.back().bytes.find("after the file"), std::string::npos);
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n");
    }
}

// Making the file waits for the file system too: the screen goes out before it is made, so a
// name that cannot be opened (here a folder) shows the screen first and the report after it.
TEST(ScreenBeforeFileFlush, TheScreenGoesOutBeforeTheFileIsMade) {
    ScratchDirectory scratch;
    ASSERT_TRUE(std::filesystem::create_directory("CFGDAXO.DAT"));
    const std::vector<TerminalWrite> writes = writesOfARun([] {});

    ASSERT_GE(writes.size(), 2u);
    EXPECT_NE(writes.front().bytes.find("before the file"), std::string::npos)
        << writes.front().bytes;
    EXPECT_EQ(writes.front().bytes.find("in module"), std::string::npos) << writes.front().bytes;
    std::string all;
    for (const TerminalWrite& write : writes) {
        all += write.bytes;
    }
    EXPECT_NE(all.find("in module DAXOINTR"), std::string::npos) << all;
}

} // namespace
