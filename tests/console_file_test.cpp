/*
 * Checks the writing of record files: their exact bytes, the replacement of an existing file, and
 * what is left on disk when a step is refused or the program fails. A write goes through
 * openForOutput, writeRecord and closeFile in that order, and the target gets its new contents
 * only when the file is closed. Each test works in its own scratch directory and counts its
 * entries afterwards, so that a forgotten temporary file is noticed. Refusals are provoked with
 * redirected output, so that the report can be compared and no key is awaited.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/console_fixture.h"
#include "support/scratch_directory.h"
#include "textconsole.h"

using namespace screentools;

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh directory of its own.
class OutputFile : public testing::Test {
  protected:
    // A missing file reads as an empty string, the same as an empty one. Binary mode keeps the CR
    // LF pairs as they are.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Counts files and folders at the top level only; the contents of a subfolder have to be
    // counted separately.
    size_t entries() {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
    ScratchDirectory scratch_;
    // Initialised from scratch_, so it must stay declared after it. The tests open files by bare
    // name and find them here, which relies on the scratch directory being the current one.
    fs::path dir_ = scratch_.path();
};

// Writes one record as the whole file. The count is passed as a byte, so at most 255 values fit.
// If any of the three calls is refused, the program ends there and the later ones do not run.
void writeValues(const char* name, const std::vector<int16_t>& values) {
    openForOutput(byteStringOf(name));
    writeRecord(values.data(), static_cast<uint8_t>(values.size()));
    closeFile();
}

TEST_F(OutputFile, RecordsAreDecimalTextSeparatedByCommasEndedByCrLf) {
    const std::pair<std::vector<int16_t>, const char*> cases[] = {
        {{7, 0, 0}, "7,0,0\r\n"},
        {{15, 1, 0}, "15,1,0\r\n"},
        {{-1, -32768, 32767}, "-1,-32768,32767\r\n"},
        {{0}, "0\r\n"},
    };
    for (const auto& [values, bytes] : cases) {
        EmulatedConsole console;
        // A structured binding cannot be captured directly in C++17, so the capture makes a new
        // reference to it.
        console.run([&values = values] {
            writeValues("OUT.DAT", values);
            programEnd();
        });
        EXPECT_EQ(read("OUT.DAT"), bytes);
    }
}

TEST_F(OutputFile, ReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
    // The old contents are longer than the new ones, so overwriting in place without truncation
    // would leave a tail behind.
    write("CFG.DAT", "15,1,0\r\nold second line\r\n");
    // Set explicitly, so that the expected bits do not depend on the umask of the test run.
    chmod((dir_ / "CFG.DAT").c_str(), 0640);
    EmulatedConsole console;
    console.run([] {
        writeValues("CFG.DAT", {7, 0, 0});
        programEnd();
    });
    EXPECT_EQ(read("CFG.DAT"), "7,0,0\r\n");
    EXPECT_EQ(entries(), 1u);
    struct stat info;
    ASSERT_EQ(stat((dir_ / "CFG.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's permission bits are kept";
}

TEST_F(OutputFile, ContentsLongerThanTheBufferArriveWhole) {
    EmulatedConsole console;
    std::string expected;
    console.run([&expected] {
        openForOutput(byteStringOf("BIG.DAT"));
        int16_t values[200];
        for (int i = 0; i < 200; ++i) {
            // The last value is -32768 + 199 * 300 = 26932, so the series stays within 16 bits
            // while most values take five digits.
            values[i] = static_cast<int16_t>(-32768 + i * 300);
            expected += (i ? "," : "") + std::to_string(values[i]);
        }
        writeRecord(values, 200);
        writeRecord(values, 200);
        closeFile();
        programEnd();
    });
    expected += "\r\n";
    // Guards the test itself: the two records together must exceed 512 bytes, or no buffer of that
    // size would have to be emptied midway.
    EXPECT_GT(expected.size() * 2, 512u);
    EXPECT_EQ(read("BIG.DAT"), expected + expected);
}

TEST_F(OutputFile, NamesWithAFolderKeepEveryFileWhole) {
    fs::create_directory(dir_ / "sub");
    EmulatedConsole console;
    console.run([] {
        writeValues("sub/IN.DAT", {1, 2});
        writeValues("SECOND.DAT", {6});
        programEnd();
    });
    EXPECT_EQ(read("sub/IN.DAT"), "1,2\r\n");
    EXPECT_EQ(read("SECOND.DAT"), "6\r\n");
    EXPECT_EQ(entries(), 2u) << "sub and SECOND.DAT: no temporary file";
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "sub"), {})), 1u)
        << "the temporary file went beside its target and is gone";
}

TEST_F(OutputFile, ASecondFileWhileOneIsOpenOrAnEmptyNameIsRefused) {
    write("FIRST.DAT", "old\r\n");
    struct Case {
        const char* what;
        std::function<void()> body;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"a second file",
         [] {
             openForOutput(byteStringOf("FIRST.DAT"));
             const int16_t first[] = {5};
             writeRecord(first, 1);
             // The first file is still open with a record written but not closed, so this call
             // ends the program and the 5 must never reach FIRST.DAT.
             openForOutput(byteStringOf("SECOND.DAT"));
         },
         "Too many files"},
        {"an empty name", [] { openForOutput(ByteString{}); }, "Bad file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatedConsole console;
        console.frontEnd.setRedirected(true);
        const ProgramOutcome result = console.run(c.body);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  std::string("\r\n") + c.report + " in module DAXOINTR at address 0003:0001\r\n");
    }
    EXPECT_EQ(read("FIRST.DAT"), "old\r\n") << "the first file keeps its old contents";
    EXPECT_EQ(entries(), 1u) << "no second file, no temporary file";
}

TEST_F(OutputFile, ReadOnlyFileOrDirectoryIsRefusedAndStaysUntouched) {
    write("RO.DAT", "15,1,0\r\n");
    // Renaming a new file over an old one needs write permission on the directory, not on the
    // file, so a read-only target has to be refused explicitly.
    chmod((dir_ / "RO.DAT").c_str(), 0444);
    fs::create_directory(dir_ / "DIR.DAT");
    for (const char* name : {"RO.DAT", "DIR.DAT"}) {
        SCOPED_TRACE(name);
        EmulatedConsole console;
        console.frontEnd.setRedirected(true);
        const ProgramOutcome result = console.run([name] { writeValues(name, {7, 0, 0}); });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(console.frontEnd.capturedOutput(),
                  "\r\nPath/File access error in module DAXOINTR at address 0003:0001\r\n");
    }
    EXPECT_EQ(read("RO.DAT"), "15,1,0\r\n");
    EXPECT_TRUE(fs::is_directory(dir_ / "DIR.DAT"));
    EXPECT_EQ(entries(), 2u) << "no temporary file is left behind";
}

TEST_F(OutputFile, FileLeftOpenAtAFailureKeepsItsOldContents) {
    write("CFG.DAT", "15,1,0\r\n");
    EmulatedConsole console;
    console.frontEnd.setRedirected(true);
    const ProgramOutcome result = console.run([] {
        openForOutput(byteStringOf("CFG.DAT"));
        const int16_t values[] = {7, 0, 0};
        writeRecord(values, 3);
        // An illegal position ends the program before closeFile is reached. The record written
        // above must be dropped and the old file left whole.
        locate(0, 0);
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("CFG.DAT"), "15,1,0\r\n");
    EXPECT_EQ(entries(), 1u);
}

} // namespace
