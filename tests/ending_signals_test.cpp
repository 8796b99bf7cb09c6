// The ending signals' handler as the process sees it: what it leaves alone (a file-size limit
// met by a write, a signal ignored by whoever started the program), and the temporary file it
// removes even when the signal comes as the file gets its name.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "console_errors.h"
#include "ending_signals.h"
#include "host_files.h"
#include "support/child_writer.h"
#include "support/scratch_directory.h"
#include "temporary_files.h"

using namespace screentools;

namespace {

// The kernel's SIGXFSZ for a write past the limit does not end the program: the write fails and
// becomes "Disk full".
TEST(EndingSignals, AFileSizeLimitFailsTheWriteWithTheHandlerInstalled) {
    ScratchDirectory scratch;
    endingSignalsInstall();
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 3;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const uint8_t line[] = {'7', ',', '1', ',', '0', '\r', '\n'};
    int16_t error = hostFileOpen(byteStringOf("LIMIT.DAT"));
    if (error == 0) {
        error = hostFileWrite(line, sizeof line);
    }
    std::string contents;
    if (error == 0) {
        error = hostFileCommit(contents);
    }
    hostFileAbandon();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    endingSignalsRestore();
    EXPECT_EQ(error, kErrorDiskFull);
    EXPECT_TRUE(scratch.entries().empty());
}

void endingSignalNow(const std::string&) {
    ::kill(::getpid(), SIGTERM);
}

// A signal that comes while a temporary file gets its name (during the system call that makes
// the name) still finds the name to remove.
TEST(EndingSignals, ASignalWhileTheTemporaryFileGetsItsNameLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        bool unnamed;
        bool oldFile;
    };
    const Case cases[] = {
        {"named temporary file, no old file", false, false},
        {"named temporary file beside the old file", false, true},
        {"unnamed temporary file linked beside the old file", true, true},
    };
    const std::string oldLine = "15,1,0\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        if (c.oldFile) {
            writeFileContents("CFGDAXO.DAT", oldLine);
        }
        const ChildRun run = writeConfigInChild(7, 1, [&c] {
            hostFileAllowUnnamedTemporary(c.unnamed);
            hostFileSetTemporaryNamedHook(endingSignalNow);
            endingSignalsInstall();
            return true;
        });
        EXPECT_EQ(run.status, 128 + SIGTERM) << run.output;
        EXPECT_EQ(scratch.entries(),
                  c.oldFile ? std::set<std::string>{"CFGDAXO.DAT"} : std::set<std::string>{});
        if (c.oldFile) {
            EXPECT_EQ(fileContents("CFGDAXO.DAT"), oldLine);
        }
    }
}

TEST(EndingSignals, ASignalIgnoredAtStartStaysIgnored) {
    struct sigaction ignore {
    }, before{}, now{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    endingSignalsInstall();
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "as nohup leaves it";
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_flags & SA_SIGINFO, 0) << "the handler is installed for the others";
    endingSignalsRestore();
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the action found is back";
    sigaction(SIGHUP, &before, nullptr);
}

} // namespace
