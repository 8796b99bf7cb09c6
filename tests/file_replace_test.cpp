// The output file's replace by rename: nothing new shows in the directory until the replace
// where the file system has unnamed files, leftovers of killed runs never stop a later run (and
// the next run clears those of its own kind), and a run killed at any instant leaves the old file
// or the new one, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <vector>

#include "support/child_writer.h"
#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "temporary_files.h"
#include "textconsole.h"

using namespace screentools;

namespace {

const std::string kOldLine = "15,1,0\r\n";
const std::string kNewLine = "7,1,0\r\n";
const uid_t kUser = 4242;

// The two ways of making the temporary file: without a name where the file system allows it,
// with one where it does not.
struct Route {
    bool unnamed;
    const char* name;
};
const Route kRoutes[] = {{true, "unnamed temporary file"}, {false, "named temporary file"}};

// Takes one route for as long as it lives; then the usual one again.
class RouteTaken {
  public:
    explicit RouteTaken(const Route& route) { hostFileAllowUnnamedTemporary(route.unnamed); }
    ~RouteTaken() { hostFileAllowUnnamedTemporary(true); }
};

std::set<std::string> othersThan(std::set<std::string> names, const std::string& name) {
    names.erase(name);
    return names;
}

ino_t inodeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Puts the old line back the way the program would, so that no moment shows a partial file.
void restoreOldLine() {
    writeFileContents("CFGDAXO.DAT.restore", kOldLine);
    ::rename("CFGDAXO.DAT.restore", "CFGDAXO.DAT");
}

TEST(FileReplace, NothingNewShowsInTheDirectoryUntilTheReplace) {
    for (const Route& route : kRoutes) {
        for (bool oldFile : {true, false}) {
            SCOPED_TRACE(std::string(route.name) + (oldFile ? ", old file" : ", no old file"));
            ScratchDirectory scratch;
            RouteTaken taken(route);
            if (oldFile) {
                writeFileContents("CFGDAXO.DAT", kOldLine);
            }
            const std::set<std::string> before = scratch.entries();
            std::set<std::string> during;
            std::string contentsDuring;
            EmulatedConsole console;
            const ProgramOutcome result = console.run([&] {
                openForOutput(byteStringOf("CFGDAXO.DAT"));
                const int16_t values[] = {7, 1, 0};
                writeRecord(values, 3);
                during = scratch.entries();
                contentsDuring = fileContents("CFGDAXO.DAT");
                closeFile();
                programEnd();
            });
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(contentsDuring, oldFile ? kOldLine : "<missing>");
            if (route.unnamed) {
                EXPECT_EQ(during, before);
            } else {
                const std::set<std::string> added = othersThan(during, "CFGDAXO.DAT");
                ASSERT_EQ(added.size(), 1u);
                EXPECT_TRUE(isTemporaryNameOf("CFGDAXO.DAT", *added.begin())) << *added.begin();
            }
            EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
            EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
        }
    }
}

// Random bits for temporary names: 5 and 6 twice each (both names taken), then 7.
uint64_t takenNamesFirst() {
    static const uint64_t values[] = {5, 5, 6, 6};
    static size_t next = 0;
    return next < 4 ? values[next++] : 7;
}

TEST(FileReplace, LeftoversOfAnyNameDoNotStopARunAndAbandonedOnesAreCleared) {
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        ScratchDirectory scratch;
        RouteTaken taken(route);
        hostFileSetRandomSource(takenNamesFirst);
        writeFileContents("CFGDAXO.DAT", kOldLine);
        // The form of earlier versions, for this process and for a program that runs as pid 1.
        const std::string pid = std::to_string(::getpid());
        const std::set<std::string> earlierForm = {".CFGDAXO.DAT." + pid + ".0.tmp",
                                                   ".CFGDAXO.DAT." + pid + ".1.tmp",
                                                   ".CFGDAXO.DAT.1.0.tmp"};
        for (const std::string& name : earlierForm) {
            writeFileContents(name, "7,0,0\r\n");
        }
        // A temporary file that a running program holds, and one that a killed run left.
        const std::string held = hostTemporaryName("CFGDAXO.DAT", 5);
        const std::string abandoned = hostTemporaryName("CFGDAXO.DAT", 6);
        writeFileContents(held, "9,1,0\r\n");
        writeFileContents(abandoned, "9,2,0\r\n");
        const int holder = ::open(held.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);

        std::string output;
        EXPECT_EQ(writeConfigHere(7, 1, &output), 0) << output;
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
        std::set<std::string> expected = earlierForm;
        expected.insert({"CFGDAXO.DAT", held});
        EXPECT_EQ(scratch.entries(), expected) << "the abandoned one is gone, the rest untouched";
        EXPECT_EQ(fileContents(held), "9,1,0\r\n");
        ::close(holder);
        hostFileSetRandomSource(nullptr);
    }
}

// Another run that clears leftovers may come upon a named temporary file in the instant between
// its making and its lock, take it for a leftover, and remove it at once or hold it locked to
// remove it. Either way the run that made it goes on under a fresh name.
std::string clearedPath;
int clearerHold = -1;

void clearedAtOnce(const std::string& path) {
    if (clearedPath.empty()) {
        clearedPath = path;
        removeAbandonedTemporaries("./", "CFGDAXO.DAT");
    }
}

void lockedForClearing(const std::string& path) {
    if (clearedPath.empty()) {
        clearedPath = path;
        clearerHold = ::open(path.c_str(), O_RDONLY);
        ::flock(clearerHold, LOCK_EX);
    }
}

TEST(FileReplace, ANewTemporaryFileThatAnotherRunClearsAwayIsPassedOver) {
    struct Case {
        const char* name;
        void (*clearer)(const std::string& path);
    };
    const Case cases[] = {{"removed at once", clearedAtOnce},
                          {"held locked for removal", lockedForClearing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        RouteTaken taken(kRoutes[1]);
        writeFileContents("CFGDAXO.DAT", kOldLine);
        clearedPath.clear();
        hostFileSetTemporaryNamedHook(c.clearer);
        std::string output;
        const int status = writeConfigHere(7, 1, &output);
        hostFileSetTemporaryNamedHook(nullptr);
        // The clearing run ends its work.
        if (clearerHold >= 0) {
            ::unlink(clearedPath.c_str());
            ::close(clearerHold);
            clearerHold = -1;
        }
        ASSERT_FALSE(clearedPath.empty()) << "no named temporary file was made";
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
        EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

TEST(FileReplace, ARunAsProcessOneIsNotStoppedByTheEarlierFormOfLeftover) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a pid namespace of its own needs root";
    }
    ScratchDirectory scratch;
    writeFileContents(".CFGDAXO.DAT.1.0.tmp", "7,0,0\r\n");
    writeFileContents(".CFGDAXO.DAT.1.1.tmp", "7,0,0\r\n");
    const ChildRun run = writeConfigInChild(7, 1, [] {
        if (::unshare(CLONE_NEWPID) != 0) {
            return false;
        }
        // The next child is pid 1 of the new namespace: it writes, and this one passes on its
        // status.
        const pid_t first = ::fork();
        if (first > 0) {
            ::_exit(waitForChild(first));
        }
        return first == 0 && ::getpid() == 1;
    });
    if (run.status == 99) {
        GTEST_SKIP() << "no pid namespace of its own here";
    }
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
    EXPECT_EQ(scratch.entries(), (std::set<std::string>{"CFGDAXO.DAT", ".CFGDAXO.DAT.1.0.tmp",
                                                        ".CFGDAXO.DAT.1.1.tmp"}));
}

TEST(FileReplace, WithoutProcTheUnnamedFileIsReplacedByANamedOne) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "hiding /proc and taking another user need root";
    }
    for (bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "old file" : "no old file");
        ScratchDirectory scratch;
        ASSERT_EQ(::chown(scratch.path().c_str(), kUser, kUser), 0);
        if (oldFile) {
            writeFileContents("CFGDAXO.DAT", kOldLine);
            ASSERT_EQ(::chown("CFGDAXO.DAT", kUser, kUser), 0);
        }
        const ino_t before = inodeOf("CFGDAXO.DAT");
        const ChildRun run = writeConfigInChild(7, 1, [] {
            // Only an unprivileged process depends on /proc to link an unnamed file.
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::umount2("/proc", MNT_DETACH) == 0 && ::access("/proc/self", F_OK) != 0 &&
                   becomeUser(kUser);
        });
        if (run.status == 99) {
            GTEST_SKIP() << "/proc cannot be hidden here";
        }
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
        EXPECT_NE(inodeOf("CFGDAXO.DAT"), before) << "replaced, not rewritten in place";
        EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

// An access control list as the kernel stores it in system.posix_acl_access: the owner, one
// named user, the owning group, the mask and others.
std::string aclGivingUser(uid_t user, int permissions) {
    std::string acl;
    auto add32 = [&acl](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            acl += static_cast<char>(value >> (8 * i));
        }
    };
    auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
        acl += static_cast<char>(tag & 0xFF);
        acl += static_cast<char>(tag >> 8);
        acl += static_cast<char>(perm & 0xFF);
        acl += static_cast<char>(perm >> 8);
        add32(id);
    };
    const uint32_t undefined = 0xFFFFFFFF;
    add32(2); // the version
    entry(0x01, 6, undefined);
    entry(0x02, static_cast<uint16_t>(permissions), user);
    entry(0x04, 4, undefined);
    entry(0x10, 6, undefined);
    entry(0x20, 4, undefined);
    return acl;
}

// Every extended attribute of a file with its value.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t length = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[1024];
        const ssize_t size = ::getxattr(path.c_str(), names + at, value, sizeof value);
        attributes[names + at] = size < 0 ? "<unreadable>" : std::string(value, size);
    }
    return attributes;
}

TEST(FileReplace, TheReplacementKeepsTheOldFilesAttributesOrTheFileIsRewrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "attributes only root may set, and a second user, need root";
    }
    struct Case {
        const char* name;
        std::map<std::string, std::string> attributes; // on the old file
        bool asUser;       // run by kUser, who owns the file, else by root
        bool directoryAcl; // the directory gives new files an access control list by default
        bool inPlace;      // the attributes cannot be copied: the old file keeps them
    };
    const Case cases[] = {
        {"user attributes and an access control list",
         {{"user.origin", "setup"}, {"system.posix_acl_access", aclGivingUser(kUser + 7, 6)}},
         false,
         false,
         false},
        {"the same run by the file's owner",
         {{"user.origin", "setup"}, {"system.posix_acl_access", aclGivingUser(kUser + 7, 4)}},
         true,
         false,
         false},
        {"no attributes where the directory gives new files a list", {}, false, true, false},
        {"a security attribute that only root may set",
         {{"security.origin", "setup"}},
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        for (const Route& route : kRoutes) {
            SCOPED_TRACE(std::string(c.name) + ", " + route.name);
            ScratchDirectory scratch;
            RouteTaken taken(route);
            ASSERT_EQ(::chown(scratch.path().c_str(), kUser, kUser), 0);
            writeFileContents("CFGDAXO.DAT", kOldLine);
            ASSERT_EQ(::chown("CFGDAXO.DAT", kUser, kUser), 0);
            ASSERT_EQ(::chmod("CFGDAXO.DAT", 0640), 0);
            for (const auto& [name, value] : c.attributes) {
                ASSERT_EQ(::setxattr("CFGDAXO.DAT", name.c_str(), value.data(), value.size(), 0), 0)
                    << name;
            }
            // Given after the old file was made, which has none.
            if (c.directoryAcl) {
                const std::string acl = aclGivingUser(kUser + 8, 7);
                ASSERT_EQ(::setxattr(".", "system.posix_acl_default", acl.data(), acl.size(), 0),
                          0);
            }
            const std::map<std::string, std::string> before = attributesOf("CFGDAXO.DAT");
            struct stat old;
            ASSERT_EQ(::stat("CFGDAXO.DAT", &old), 0);
            const ChildRun run =
                writeConfigInChild(7, 1, [&c] { return !c.asUser || becomeUser(kUser); });
            ASSERT_NE(run.status, 99);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
            EXPECT_EQ(attributesOf("CFGDAXO.DAT"), before);
            struct stat after;
            ASSERT_EQ(::stat("CFGDAXO.DAT", &after), 0);
            EXPECT_EQ(after.st_mode, old.st_mode);
            EXPECT_EQ(after.st_uid, kUser);
            EXPECT_EQ(after.st_ino == old.st_ino, c.inPlace);
            EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
        }
    }
}

// Runs writers and kills each at a random instant of its run; the figures of one route.
struct KillFigures {
    int runs = 0;
    int killed = 0;
    int namesLeftByKills = 0;     // temporary names that a killed run left behind
    int leftAfterCompleteRun = 0; // temporary names still there after a run that completed
    int badFiles = 0;             // CFGDAXO.DAT neither the old line nor the new, whole
};

KillFigures killAtRandomInstants(int runs, std::mt19937& random) {
    // Kills come at a random instant up to `span` after the start. A flush to disk may take a
    // millisecond or fifty, so the span follows the runs: longer after a kill, shorter after a
    // run that completed, which keeps about half of the kills inside a run.
    double span = 2000; // microseconds
    std::uniform_real_distribution<double> fraction(0, 1);
    KillFigures figures;
    std::set<std::string> seen;
    for (int i = 0; i < runs; ++i) {
        const pid_t writer = startConfigWriter(7, 1);
        std::this_thread::sleep_for(
            std::chrono::duration<double, std::micro>(span * fraction(random)));
        ::kill(writer, SIGKILL);
        const bool killed = waitForChild(writer) == 128 + SIGKILL;
        span *= killed ? 1.1 : 0.9;
        ++figures.runs;
        const std::set<std::string> left =
            othersThan(ScratchDirectory::entriesOf("."), "CFGDAXO.DAT");
        if (killed) {
            ++figures.killed;
            for (const std::string& name : left) {
                figures.namesLeftByKills += seen.count(name) == 0 ? 1 : 0;
            }
        } else {
            figures.leftAfterCompleteRun += static_cast<int>(left.size());
        }
        seen.insert(left.begin(), left.end());
        const std::string contents = fileContents("CFGDAXO.DAT");
        if (contents != kOldLine && contents != kNewLine) {
            ++figures.badFiles;
        }
        if (contents == kNewLine) {
            restoreOldLine();
        }
    }
    return figures;
}

TEST(FileReplace, RunsKilledAtRandomInstantsLeaveNoLeftoverAndNeverABadFile) {
    std::random_device seed;
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(std::string(route.name) + ", seed " + std::to_string(seedValue));
        ScratchDirectory scratch;
        RouteTaken taken(route);
        writeFileContents("CFGDAXO.DAT", kOldLine);
        const KillFigures figures = killAtRandomInstants(150, random);
        std::cout << route.name << ": " << figures.runs << " runs, " << figures.killed
                  << " killed, " << figures.namesLeftByKills << " temporary names left by kills, "
                  << figures.leftAfterCompleteRun << " left after a complete run, "
                  << figures.badFiles << " bad files\n";
        EXPECT_EQ(figures.badFiles, 0);
        EXPECT_EQ(figures.leftAfterCompleteRun, 0) << "a complete run clears what killed runs left";
        // Many kills land while the writer runs, or the loop proves little. (Names that kills
        // leave are counted, not judged: where the temporary file has no name, only a kill in
        // the instant between its link and the rename leaves one, and the next run clears it.)
        EXPECT_GT(figures.killed, figures.runs / 4);
        // And a later run leaves only the file.
        const ChildRun last = writeConfigInChild(7, 1);
        EXPECT_EQ(last.status, 0) << last.output;
        EXPECT_EQ(fileContents("CFGDAXO.DAT"), kNewLine);
        EXPECT_EQ(scratch.entries(), std::set<std::string>{"CFGDAXO.DAT"});
    }
}

} // namespace
