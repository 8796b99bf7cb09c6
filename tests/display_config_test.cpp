// The display configuration file: its bytes, its replacement, and every way writing it can fail
// on this host, each ending the program with its message and the old file left as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "intro.h"
#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "support/small_filesystem.h"
#include "textconsole.h"

using namespace screentools;
using namespace daxo;

namespace {

TEST(DisplayConfigFile, BytesOfTheLine) {
    struct Case {
        int16_t foreground, background, spare;
        std::string bytes;
    };
    const Case cases[] = {
        {7, 0, 0, "\x37\x2C\x30\x2C\x30\x0D\x0A"},
        {15, 1, 0, "\x31\x35\x2C\x31\x2C\x30\x0D\x0A"},
        {10, 2, 0, "\x31\x30\x2C\x32\x2C\x30\x0D\x0A"},
        {0, 7, 0, "\x30\x2C\x37\x2C\x30\x0D\x0A"},
        // No caller passes these; the whole 16-bit range is still written faithfully.
        {-1, 0, 0, "\x2D\x31,0,0\r\n"},
        {-32768, 32767, -32768, "-32768,32767,-32768\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new directory for each case means the file is created, not replaced, and the listing
        // below shows that nothing else was left beside it.
        ScratchDirectory scratch;
        EmulatedConsole console;
        const ProgramOutcome result = console.run([&] {
            writeDisplayConfig(c.foreground, c.background, c.spare);
            // Reaching programEnd gives status 0, whereas a failed write ends the program before
            // it with status 1.
            programEnd();
        });
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), c.bytes);
        EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

TEST(DisplayConfigFile, ALongerOldFileIsReplacedWhole) {
    ScratchDirectory scratch;
    // The old line has 8 bytes and the new one 7, so writing over it without truncating would
    // leave one old byte at the end.
    writeFileContents("CFGDAXO.DAT", "\x31\x35\x2C\x31\x2C\x30\x0D\x0A");
    ::chmod("CFGDAXO.DAT", 0640);
    EmulatedConsole console;
    ASSERT_TRUE(console
                    .run([] {
                        writeDisplayConfig(7, 0, 0);
                        programEnd();
                    })
                    .ended);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "\x37\x2C\x30\x2C\x30\x0D\x0A");
    struct stat info;
    ASSERT_EQ(::stat("CFGDAXO.DAT", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replacement keeps the file's permissions";
}

const std::string kOldLine = "15,1,0\r\n";

// What is kept of a run once its console is gone: the copies are taken before runMonochromeIntro
// returns and destroys the console.
struct FaultOutcome {
    ProgramOutcome result;
    std::string screen;   // all 25 rows, one line each
    std::string redirect; // standard output when redirected
};

// The intro on a monochrome adapter writes the file at once; a key at tick 1000 answers the
// key prompt.
FaultOutcome runMonochromeIntro(bool redirected = false) {
    AdapterConfig mda;
    adapterPreset("mda", mda);
    EmulatedConsole console(mda, "@1000 Space");
    console.frontEnd.setRedirected(redirected);
    FaultOutcome outcome;
    outcome.result = console.run(daxoIntro);
    // Each row ends in a newline so that expectReport can match whole rows, including the blank
    // one between the report and the prompt.
    for (int row = 1; row <= 25; ++row) {
        outcome.screen += console.row(row) + "\n";
    }
    outcome.redirect = console.frontEnd.capturedOutput();
    return outcome;
}

// Needs status 1 and the report alone on its row, then an empty row and the prompt. The newline
// searched for in front means that the report cannot be on row 1. A failed ASSERT returns only
// from this helper, so the calling test goes on with its own checks.
void expectReport(const FaultOutcome& outcome, const std::string& report) {
    ASSERT_TRUE(outcome.result.ended);
    EXPECT_EQ(outcome.result.status, 1);
    EXPECT_NE(outcome.screen.find("\n" + report + "\n\nHit any key to return to system\n"),
              std::string::npos)
        << outcome.screen;
    // Nothing after the report: the banner is never drawn.
    EXPECT_EQ(outcome.screen.find("Loading"), std::string::npos);
}

TEST(DisplayConfigFaults, MissingCurrentDirectory) {
    ScratchDirectory scratch;
    const std::string gone = scratch.path() + "/gone";
    // The directory has to be entered before it is removed; the process then stands in a directory
    // that no longer has a name, where no file can be created.
    ASSERT_EQ(::mkdir(gone.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    expectReport(runMonochromeIntro(), "Path not found in module DAXOINTR at address 0003:0001");
    EXPECT_EQ(scratch.entries(), std::set<std::string>{});
}

TEST(DisplayConfigFaults, DirectoryOfThatName) {
    ScratchDirectory scratch;
    ASSERT_EQ(::mkdir("CFGDAXO.DAT", 0755), 0);
    expectReport(runMonochromeIntro(),
                 "Path/File access error in module DAXOINTR at address 0003:0001");
    // No temporary file may be left inside the directory, and the next check shows that the
    // directory itself is still there.
    EXPECT_EQ(ScratchDirectory::entriesOf("CFGDAXO.DAT"), std::set<std::string>{});
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
}

TEST(DisplayConfigFaults, ReadOnlyFileEvenForRoot) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", kOldLine);
    // Mode 0444 does not stop root from opening a file for writing, so under root this passes only
    // if the permission bits themselves are looked at.
    ASSERT_EQ(::chmod("CFGDAXO.DAT", 0444), 0);
    expectReport(runMonochromeIntro(),
                 "Path/File access error in module DAXOINTR at address 0003:0001");
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kOldLine);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
}

TEST(DisplayConfigFaults, RedirectedOutputGetsTheReportWithoutTheKeyPrompt) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", kOldLine);
    ASSERT_EQ(::chmod("CFGDAXO.DAT", 0444), 0);
    const FaultOutcome outcome = runMonochromeIntro(true);
    ASSERT_TRUE(outcome.result.ended);
    EXPECT_EQ(outcome.result.status, 1);
    EXPECT_EQ(outcome.redirect,
              "\r\nPath/File access error in module DAXOINTR at address 0003:0001\r\n");
    EXPECT_EQ(outcome.screen.find("Hit any key"), std::string::npos);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kOldLine);
}

TEST(DisplayConfigFaults, FileSizeLimitIsADiskFull) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", kOldLine);
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 3; // part of the line fits, the rest does not
    // A write past RLIMIT_FSIZE also raises SIGXFSZ, whose default action ends the process, so the
    // test relies on that signal being ignored or handled. Only the soft limit is lowered, which
    // lets an unprivileged process raise it again.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The outcome is kept and the limit put back before anything is checked, so the low limit
    // cannot disturb the checks or later tests.
    const FaultOutcome outcome = runMonochromeIntro();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    expectReport(outcome, "Disk full in module DAXOINTR at address 0003:0003");
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kOldLine);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
}

TEST(DisplayConfigFaults, ReadOnlyFilesystemIsAWriteProtectedDisk) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "remounting a filesystem read-only needs root";
    }
    for (bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "old file present" : "no old file");
        SmallFilesystem disk("size=64k");
        if (!disk.mounted()) {
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        }
        ASSERT_EQ(::chdir(disk.path().c_str()), 0);
        // The old file has to be written before the remount, since the filesystem takes no writes
        // afterwards.
        if (oldFile) {
            writeFileContents("CFGDAXO.DAT", kOldLine);
        }
        ASSERT_EQ(::chdir("/tmp"), 0);
        ASSERT_TRUE(disk.makeReadOnly());
        ASSERT_EQ(::chdir(disk.path().c_str()), 0);
        expectReport(runMonochromeIntro(),
                     "Permission denied in module DAXOINTR at address 0003:0001");
        // Without an old file fileContents gives "<missing>" and the directory stays empty, so the
        // failed write leaves nothing new behind in either pass.
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), oldFile ? kOldLine : "<missing>");
        EXPECT_EQ(ScratchDirectory::entriesOf(".").size(), oldFile ? 1u : 0u);
    }
}

} // namespace
