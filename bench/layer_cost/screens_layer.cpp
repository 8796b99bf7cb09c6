// The picker's screens with the toolkit's C++ face.
#include <screentools/screentools.h>

#include "screens.h"

namespace layer_cost {

using namespace screentools;

namespace {

constexpr Attribute kDesktop{Colour::kLightBlue, Colour::kBlue};
constexpr Attribute kBar{Colour::kBrightWhite, Colour::kBlue};
constexpr WindowStyle kList{Attribute{Colour::kBlack, Colour::kWhite}, BoxStyle::doubleLine()};
constexpr WindowStyle kPopup{Attribute{Colour::kBrightWhite, Colour::kRed}};
constexpr WindowStyle kHelp{Attribute{Colour::kYellow, Colour::kCyan}, BoxStyle::doubleLine(),
                            false};
// Sixteen items fill the list exactly: its window spans rows 3 to 20, which is 18 rows, and the
// border takes two.
constexpr int16_t kItems = 16;
constexpr int16_t kChosen = 5;

void drawList(const Window& list) {
    list.printTitle(" Items ");
    for (int16_t item = 1; item <= kItems; ++item) {
        ByteString line = byteStringOf(" Item ");
        appendDecimal(line, item, 3, '0');
        byteStringAppend(line, byteStringOf("   weight "));
        appendHexadecimal(line, item * 37, 4);
        byteStringAppend(line, byteStringOf("h "));
        // Runs from -33 for item 1 to 72 for item 16, so both signs get formatted.
        appendDecimal(line, item * 7 - 40, 4);
        list.printField({item, 1}, list.inside().width(), line);
    }
    const Rect inside = list.inside();
    // RecolourRegion takes screen rows, while printField counts from 1 inside the window; with the
    // inside starting at row 4, item 5 lies on row 4 + 5 - 1 = 8.
    const int16_t row = static_cast<int16_t>(inside.top + kChosen - 1);
    RecolourRegion(Rect{inside.left, inside.right, row, row}, Colour::kWhite, Colour::kRed);
}

void showPopup() {
    // The window object ends with this function, before showHelp opens the next one.
    const Window popup(Rect{30, 70, 8, 14}, kPopup);
    ByteString line = byteStringOf("Item ");
    appendDecimal(line, kChosen, 3, '0');
    byteStringAppend(line, byteStringOf(" chosen"));
    popup.print({2, 3}, line);
    popup.print({4, 3}, "Enter takes it, Esc goes back");
}

void showHelp() {
    const Window help(Rect{5, 75, 2, 22}, kHelp);
    // Rows 2 to 22 less the two border rows leave these 19 lines.
    for (int16_t row = 1; row <= 19; ++row) {
        ByteString line = byteStringOf("Help line ");
        appendDecimal(line, row, 2);
        help.print({row, 2}, line);
    }
}

} // namespace

void screensWithLayer() {
    setColour(kDesktop);
    clearScreen();
    FillRegion(Rect{1, kScreenColumns, 2, 23}, "\xB0");
    ByteString title = byteStringOf(" Picker   ");
    appendDecimal(title, kItems);
    byteStringAppend(title, byteStringOf(" items"));
    printField({1, 1}, kScreenColumns, kBar, title);
    // Has to follow printField, which would otherwise put the kBar colours back over the row.
    RecolourRegion(Rect{1, kScreenColumns, 1, 1}, Colour::kBlack, Colour::kWhite);
    const Window list(Rect{10, 50, 3, 20}, kList);
    drawList(list);
    showPopup();
    showHelp();
    {
        // Constructed before the message is printed, so that it holds row 24 as it was; the block
        // ends its lifetime ahead of the list's.
        const SavedScreen keyBar(Rect{1, kScreenColumns, 24, 24});
        printField({24, 1}, kScreenColumns, kBar, " Saving the list ...");
    }
}

} // namespace layer_cost
