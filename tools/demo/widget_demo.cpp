#include "widget_demo.h"

#include <screentools/screentools.h>

namespace screendemo {

using namespace screentools;

namespace {

// More names than the list's window shows at once: it scrolls.
const char* const kColourNames[] = {"Black",     "Blue",          "Green",       "Cyan",
                                    "Red",       "Magenta",       "Brown",       "White",
                                    "Grey",      "Light Blue",    "Light Green", "Light Cyan",
                                    "Light Red", "Light Magenta", "Yellow",      "Bright White"};
// Eight of the sixteen at a time, in the middle of the desktop.
const Rect kListFrame{30, 51, 6, 15};

void tell(const char* before, const ByteString& what) {
    ByteString text = byteStringOf(before);
    byteStringAppend(text, what);
    messageBox(text);
}

} // namespace

void showListDemo() {
    const int16_t chosen = chooseFromList(kListFrame, "Colours", kColourNames);
    if (chosen == kNoChoice) {
        messageBox("No colour chosen (Esc).");
        return;
    }
    ByteString colour = byteStringOf(kColourNames[chosen]);
    byteStringAppend(colour, byteStringOf(", number "));
    byteStringAppend(colour, decimal(chosen));
    tell("You chose ", colour);
}

void showInputDemo() {
    ByteString year = byteStringOf("1987");
    if (!inputLine("Input line", "A year, digits only:", year, InputLine{4, fieldTakesDigits})) {
        messageBox("Nothing entered (Esc).");
        return;
    }
    tell("The year typed: ", year);
}

void showMessageDemo() {
    const Key yesNo[] = {Key::character('Y'), Key::character('N')};
    const Key answer = messageBox("A message box answers to the keys it is given.\n\n"
                                  "Do you like it?  Y / N",
                                  yesNo);
    messageBox(answer == yesNo[0] ? "Glad to hear it." : "It can only get better.");
}

} // namespace screendemo
