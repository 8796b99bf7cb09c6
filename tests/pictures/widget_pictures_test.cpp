// The widgets' pictures (docs/pictures/widgets): drawn again by widgetpictures and compared with
// the checked-in ones cell by cell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "png_compare.h"
#include "support/scratch_directory.h"

TEST(WidgetPictures, DrawnAsCheckedIn) {
    const std::string source = DAXO_SOURCE_PATH;
    ScratchDirectory scratch;
    // Both paths are in single quotes so that the shell keeps a path with spaces as one argument.
    const std::string command =
        "'" + std::string(DAXO_WIDGET_PICTURES_PATH) + "' '" + scratch.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The list is fixed: a picture has to be named here to be compared. One that is absent on
    // either side makes readPng throw, which fails the test.
    for (const char* name : {"selection-list.png", "selection-list-monochrome.png",
                             "input-line.png", "message-box.png"}) {
        const std::vector<std::string> cells =
            differingCells(readPng(source + "/docs/pictures/widgets/" + name),
                           readPng(scratch.path() + "/" + name));
        EXPECT_TRUE(cells.empty())
            << name << ": " << describeCells(cells) << " (make pictures draws them again)";
    }
}
