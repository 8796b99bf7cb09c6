// The README's pictures: drawn again by pcsim with scripts/make-pictures.sh and compared with
// the ones in docs/pictures cell by cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "png_compare.h"
#include "support/scratch_directory.h"

namespace {

// The size test comes first so that size() - 4 cannot wrap around for a short name; it also leaves
// out a file called just ".png". The set sorts the names, so the order of the directory's entries
// does not matter.
std::set<std::string> pngFiles(const std::string& directory) {
    std::set<std::string> names;
    for (const std::string& name : ScratchDirectory::entriesOf(directory)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
            names.insert(name);
        }
    }
    return names;
}

} // namespace

TEST(ReadmePictures, PcsimDrawsThemAsCheckedIn) {
    const std::string source = DAXO_SOURCE_PATH;
    const std::string pcsim = DAXO_PCSIM_PATH;
    ScratchDirectory scratch;
    const std::string command = "bash '" + source + "/scripts/make-pictures.sh' '" + pcsim + "' '" +
                                scratch.path() + "/drawn'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string checkedIn = source + "/docs/pictures";
    const std::set<std::string> names = pngFiles(checkedIn);
    // The fixed list makes a picture added to or removed from docs/pictures fail here until the
    // list is changed too; the next check then holds the script to the same names.
    EXPECT_EQ(names,
              (std::set<std::string>{"banner.png", "dialogue.png", "monochrome.png", "offer.png"}));
    EXPECT_EQ(pngFiles(scratch.path() + "/drawn"), names);
    for (const std::string& name : names) {
        const std::vector<std::string> cells = differingCells(
            readPng(checkedIn + "/" + name), readPng(scratch.path() + "/drawn/" + name));
        // An expectation rather than an assertion, so one differing picture does not keep the
        // others from being compared.
        EXPECT_TRUE(cells.empty())
            << name << ": " << describeCells(cells) << " (make pictures draws them again)";
    }
}
