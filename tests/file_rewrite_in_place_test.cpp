// Where CFGDAXO.DAT may be written but not replaced by a rename (a directory the user may not
// write to, a sticky directory holding another user's file, a file mounted over its name, no room
// for a second file, several hard links), the file is rewritten in place; a read-only file or a
// directory of that name is still refused first and left as it was.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host_files.h"
#include "support/child_writer.h"
#include "support/scratch_directory.h"
#include "support/small_filesystem.h"

using namespace screentools;

namespace {

const std::string kOldLine = "15,1,0\r\n";
const std::string kNewLine = "7,1,0\r\n";
const uid_t kUser = 4242;
const uid_t kOtherUser = 4243;

struct stat statOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

TEST(RewriteInPlace, WhereTheDirectoryForbidsTheReplace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user needs root: run the tests as root to check the rewrite of "
                        "a file in a directory that forbids the replace";
    }
    struct Case {
        const char* name;
        mode_t directoryMode;
        uid_t fileOwner;
        mode_t fileMode;
        const char* report; // "" when the rewrite succeeds
    };
    const Case cases[] = {
        {"the user's file in a directory the user may not write to", 0755, kUser, 0644, ""},
        {"another user's 0666 file in a sticky directory", 01777, kOtherUser, 0666, ""},
        {"a read-only file there is still refused", 0755, kUser, 0444,
         "\r\nPath/File access error in module DAXOINTR at address 0003:0001\r\n"},
        {"another user's read-only file in a sticky directory is still refused", 01777, kOtherUser,
         0644, "\r\nPath/File access error in module DAXOINTR at address 0003:0001\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        const std::string directory = scratch.path() + "/shared";
        ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(directory.c_str(), c.directoryMode), 0);
        const std::string file = directory + "/CFGDAXO.DAT";
        writeFileContents(file, kOldLine);
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        const struct stat before = statOf(file);

        const ChildRun run = writeConfigInChild(
            7, 1, [&directory] { return ::chdir(directory.c_str()) == 0 && becomeUser(kUser); });
        ASSERT_NE(run.status, 99) << "cannot become user " << kUser;
        const bool rewritten = c.report[0] == '\0';
        EXPECT_EQ(run.status, rewritten ? 0 : 1);
        EXPECT_EQ(run.output, c.report);
        EXPECT_EQ(fileContents(file), rewritten ? kNewLine : kOldLine);
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, rewritten where it is";
        EXPECT_EQ(after.st_uid, c.fileOwner);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(ScratchDirectory::entriesOf(directory), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

// In a shared sticky directory another user may plant CFGDAXO.DAT as a name for a file of the
// running user's. A link is followed only as the kernel's protected_symlinks rule would allow
// (whether or not it is switched on): made by this user or by the directory's owner. A planted
// hard link is cut off by the replace rather than written through.
TEST(RewriteInPlace, ANamePlantedInASharedDirectoryNeverWritesTheUsersFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user needs root: run the tests as root to check planted names";
    }
    enum class Planted { kSymbolicLink, kHardLink };
    struct Case {
        const char* name;
        Planted planted;
        uid_t planter;
        uid_t directoryOwner;
        const char* report;     // "" when the run succeeds
        const char* ownFileEnd; // what the user's own file holds afterwards
    };
    const Case cases[] = {
        {"another user's link is refused", Planted::kSymbolicLink, kOtherUser, 0,
         "\r\nPath/File access error in module DAXOINTR at address 0003:0001\r\n", "15,1,0\r\n"},
        {"a link of the directory's owner is followed", Planted::kSymbolicLink, kOtherUser,
         kOtherUser, "", "7,1,0\r\n"},
        {"the user's own link is itself replaced", Planted::kSymbolicLink, kUser, 0, "",
         "15,1,0\r\n"},
        {"another name of the user's file is cut off", Planted::kHardLink, kOtherUser, 0, "",
         "15,1,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        const std::string home = scratch.path() + "/home";
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
        const std::string own = home + "/own.dat";
        writeFileContents(own, kOldLine);
        ASSERT_EQ(::chown(own.c_str(), kUser, kUser), 0);
        const std::string shared = scratch.path() + "/shared";
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.directoryOwner, c.directoryOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const std::string name = shared + "/CFGDAXO.DAT";
        if (c.planted == Planted::kSymbolicLink) {
            ASSERT_EQ(::symlink(own.c_str(), name.c_str()), 0);
            ASSERT_EQ(::lchown(name.c_str(), c.planter, c.planter), 0);
        } else {
            ASSERT_EQ(::link(own.c_str(), name.c_str()), 0);
        }

        const ChildRun run = writeConfigInChild(
            7, 1, [&shared] { return ::chdir(shared.c_str()) == 0 && becomeUser(kUser); });
        ASSERT_NE(run.status, 99) << "cannot become user " << kUser;
        EXPECT_EQ(run.status, c.report[0] == '\0' ? 0 : 1);
        EXPECT_EQ(run.output, c.report);
        EXPECT_EQ(fileContents(own), c.ownFileEnd);
        EXPECT_EQ(fileContents(name), c.report[0] == '\0' ? kNewLine : kOldLine);
        EXPECT_EQ(ScratchDirectory::entriesOf(shared), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

TEST(RewriteInPlace, AFileWithSeveralNamesKeepsThemAll) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", kOldLine);
    ASSERT_EQ(::link("CFGDAXO.DAT", "OTHER.DAT"), 0);
    const ino_t inode = statOf("CFGDAXO.DAT").st_ino;

    // A rewrite that fails halfway (a file-size limit of 3 bytes) puts the old line back.
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 3;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string output;
    const int limited = writeConfigHere(7, 1, &output);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(output, "\r\nDisk full in module DAXOINTR at address 0003:0003\r\n");
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kOldLine);

    EXPECT_EQ(writeConfigHere(7, 1, &output), 0) << output;
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
    EXPECT_EQ(fileContents("OTHER.DAT"), kNewLine) << "the other name sees the new line too";
    EXPECT_EQ(statOf("CFGDAXO.DAT").st_ino, inode);
    EXPECT_EQ(statOf("CFGDAXO.DAT").st_nlink, 2u);
    EXPECT_EQ(scratch.entries(), (std::set<std::string>{"CFGDAXO.DAT", "OTHER.DAT"}));
}

// Runs that rewrite the file in place at the same moment take turns: the second waits until the
// first has written, cut and flushed the file, so it ends as one whole line, never a mix.
int startSignal[2] = {-1, -1};
pid_t secondWriter = -1;
int secondWriterStatus = -1;

// Called between the first run's write and its cut: lets the second run go, and gives it long
// enough to finish where nothing holds it back.
void letTheSecondWriterRun() {
    if (startSignal[1] < 0) {
        return;
    }
    if (::write(startSignal[1], "g", 1) != 1) {
        ADD_FAILURE() << "the second run cannot be started";
    }
    ::close(startSignal[1]);
    startSignal[1] = -1;
    for (int i = 0; i < 100 && secondWriterStatus < 0; ++i) {
        int status = 0;
        if (::waitpid(secondWriter, &status, WNOHANG) == secondWriter) {
            secondWriterStatus = WEXITSTATUS(status);
        }
        ::usleep(5000);
    }
}

TEST(RewriteInPlace, ConcurrentRewritesLeaveOneWholeLine) {
    ScratchDirectory scratch;
    writeFileContents("CFGDAXO.DAT", "7,0,0\r\n");
    ASSERT_EQ(::link("CFGDAXO.DAT", "OTHER.DAT"), 0);
    // The second run waits, before it opens the file, for the first to be between its write
    // and its cut.
    ASSERT_EQ(::pipe(startSignal), 0);
    secondWriter = ::fork();
    if (secondWriter == 0) {
        ::close(startSignal[1]);
        char go = 0;
        if (::read(startSignal[0], &go, 1) != 1) {
            ::_exit(98);
        }
        ::_exit(writeConfigHere(7, 0));
    }
    ::close(startSignal[0]);
    // This run writes the longer line.
    hostFileSetRewriteHook(letTheSecondWriterRun);
    std::string output;
    const int status = writeConfigHere(15, 1, &output);
    hostFileSetRewriteHook(nullptr);
    EXPECT_LT(startSignal[1], 0) << "the file was not rewritten in place";
    if (startSignal[1] >= 0) {
        ::close(startSignal[1]);
    }
    if (secondWriterStatus < 0) {
        secondWriterStatus = waitForChild(secondWriter);
    }
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(secondWriterStatus, 0);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "7,0,0\r\n") << "the second run's line, whole";
}

TEST(RewriteInPlace, AFileMountedOverItsName) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a file over CFGDAXO.DAT needs root";
    }
    ScratchDirectory scratch;
    writeFileContents("mounted.dat", kOldLine);
    writeFileContents("CFGDAXO.DAT", "under the mount\r\n");
    const ChildRun run = writeConfigInChild(7, 1, [] {
        // In a mount namespace of the child's own, gone when it ends.
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("mounted.dat", "CFGDAXO.DAT", nullptr, MS_BIND, nullptr) == 0;
    });
    if (run.status == 99) {
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fileContents("mounted.dat"), kNewLine);
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), "under the mount\r\n");
    EXPECT_EQ(scratch.entries(), (std::set<std::string>{"CFGDAXO.DAT", "mounted.dat"}));
}

TEST(RewriteInPlace, AFullDiskTakesTheNewLineInTheOldFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small filesystem needs root";
    }
    struct Case {
        const char* name;
        bool inodes; // no inode left, else no space
        bool oldFile;
        const char* report; // "" when the write succeeds
    };
    const Case cases[] = {
        {"no space, old file", false, true, ""},
        {"no inode, old file", true, true, ""},
        {"no space, no old file", false, false,
         "\r\nDisk full in module DAXOINTR at address 0003:0003\r\n"},
        {"no inode, no old file", true, false,
         "\r\nToo many files in module DAXOINTR at address 0003:0001\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFilesystem disk("size=8k,nr_inodes=16");
        if (!disk.mounted()) {
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        }
        ASSERT_EQ(::chdir(disk.path().c_str()), 0);
        if (c.oldFile) {
            writeFileContents("CFGDAXO.DAT", kOldLine);
        }
        if (c.inodes) {
            SmallFilesystem::fillInodes();
        } else {
            SmallFilesystem::fillSpace("filler");
        }
        const std::set<std::string> before = ScratchDirectory::entriesOf(".");
        std::string output;
        const int status = writeConfigHere(7, 1, &output);
        EXPECT_EQ(status, c.report[0] == '\0' ? 0 : 1);
        EXPECT_EQ(output, c.report);
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), c.oldFile ? kNewLine : "<missing>");
        EXPECT_EQ(ScratchDirectory::entriesOf("."), before);
    }
}

} // namespace
