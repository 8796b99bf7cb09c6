// PNG files of screen pictures: what is written decodes to the same colours, a palette file;
// a file that cannot be written is reported; the cell comparison names the cells that differ.
#include <gtest/gtest.h>

#include "png_compare.h"
#include "png_file.h"
#include "support/scratch_directory.h"
#include "support/striped_font.h"

using namespace pcsim;
using namespace screentools;
using namespace screentools::picture;

namespace {

// Every pair of colours somewhere on the screen.
TextScreen colourfulScreen() {
    // The character and the attribute both repeat every 256 cells, so the 2000 cells run through
    // all 256 attributes, each always with the same character: cell 256 holds the same pair as
    // cell 0.
    TextScreen screen;
    for (size_t i = 0; i < 2000; ++i) {
        screen.page[i * 2] = static_cast<uint8_t>(i * 7);
        screen.page[i * 2 + 1] = static_cast<uint8_t>(i);
    }
    return screen;
}

} // namespace

TEST(PngFile, DecodesToTheSameColoursAsAPaletteFile) {
    ScratchDirectory scratch;
    const Picture picture = renderTextScreen(colourfulScreen(), stripedFont());
    writePng("screen.png", picture);
    const std::string bytes = fileContents("screen.png");
    // A PNG signature (8 bytes) and its IHDR chunk (25 bytes) make 33, so the two looks into the
    // bytes below stay in range. The colour type sits at 25: 8 for the signature, 8 for the
    // chunk's length and type, 8 for width and height, 1 for the bit depth.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes[25], 3) << "colour type: palette";
    const DecodedPng decoded = readPng("screen.png");
    // These must stop the test on a mismatch, since pixel() checks no range and the loops index
    // the full 720x400.
    ASSERT_EQ(decoded.width, 720);
    ASSERT_EQ(decoded.height, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 720; ++x) {
            const Rgb& expected = kVgaPalette[picture.at(x, y)];
            const uint8_t* got = decoded.pixel(x, y);
            ASSERT_TRUE(got[0] == expected.r && got[1] == expected.g && got[2] == expected.b)
                << "pixel " << x << "," << y;
        }
    }
}

TEST(PngFile, UnwritableFileIsReportedAndLeavesNothing) {
    ScratchDirectory scratch;
    const Picture picture;
    try {
        writePng("missing/screen.png", picture);
        FAIL() << "no error";
    } catch (const PngError& error) {
        EXPECT_STREQ(error.what(), "cannot write missing/screen.png: No such file or directory");
    }
    EXPECT_TRUE(scratch.entries().empty()) << "no temporary file is left";
    // A device is written in place and stays: a full one reports the error.
    struct stat device;
    if (::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode)) {
        try {
            writePng("/dev/full", picture);
            ADD_FAILURE() << "no error writing /dev/full";
        } catch (const PngError& error) {
            EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
        }
        // A writer that replaced the path by a new file would leave a regular file here, so the
        // device is looked at again.
        ASSERT_EQ(::stat("/dev/full", &device), 0);
        EXPECT_TRUE(S_ISCHR(device.st_mode));
    }
}

TEST(PngFile, ReplacesAnOldPictureWhole) {
    ScratchDirectory scratch;
    writeFileContents("screen.png", "an old picture");
    writePng("screen.png", Picture());
    EXPECT_EQ(readPng("screen.png").width, 720);
    EXPECT_EQ(scratch.entries(), std::set<std::string>{"screen.png"});
}

TEST(PngFile, CellComparisonNamesTheCellsThatDiffer) {
    ScratchDirectory scratch;
    const PcFont font = stripedFont();
    TextScreen screen = colourfulScreen();
    writePng("before.png", renderTextScreen(screen, font));
    // An attribute byte follows its character, hence the factor 2 and, below, the + 1. Cell 1999
    // has attribute CFh; flipping bit 4 gives DFh, background 5 instead of 4.
    screen.page[(2 * 80 + 6) * 2] ^= 0x01;       // row 3, column 7: another character
    screen.page[(24 * 80 + 79) * 2 + 1] ^= 0x10; // row 25, column 80: another background
    writePng("after.png", renderTextScreen(screen, font));
    const DecodedPng before = readPng("before.png");
    EXPECT_TRUE(differingCells(before, readPng("before.png")).empty());
    EXPECT_EQ(differingCells(before, readPng("after.png")),
              (std::vector<std::string>{"row 3, column 7", "row 25, column 80"}));
    DecodedPng smaller = before;
    // 384 lines are 24 rows of 16. The sizes are compared before any pixel, so one entry comes
    // back instead of a list of cells.
    smaller.height = 384;
    smaller.rgb.resize(720 * 384 * 3);
    EXPECT_EQ(differingCells(before, smaller),
              std::vector<std::string>{"size 720x384 instead of 720x400"});
}
