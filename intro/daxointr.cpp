// DAXOINTR, the intro's main module: names the display adapter, settles the display colours
// (at once on a monochrome adapter, else through the F1 offer) and draws the loading banner.
//
// The F1 routine may run at any checkKeyTrap, and one comes before every single operation: a
// dialogue run between a locate and its print therefore moves that print to where the dialogue
// left the cursor.
#include "adapter_detection.h"
#include "intro.h"
#include "textconsole.h"

ByteString cardName = {0, {0}};
int16_t foreground = 0;
int16_t background = 0;
int16_t spareFlag = 0;

namespace {

void reportAdapter() {
    checkKeyTrap();
    clearScreen();
    checkKeyTrap();
    cardName = VideoCardName();
    checkKeyTrap();
    spareFlag = 0;
    checkKeyTrap();
    ByteString line = byteStringRepeat(' ', 18);
    byteStringAppend(line, cardName);
    byteStringAppend(line, byteStringOf(" video card detected"));
    printText(line, true);
}

void configureMonochrome() {
    checkKeyTrap();
    printLine("");
    checkKeyTrap();
    foreground = 7;
    checkKeyTrap();
    background = 0;
    checkKeyTrap();
    writeDisplayConfig(foreground, background, spareFlag);
    checkKeyTrap();
    printLine("        DAXO is now configured for monochrome application.");
    checkKeyTrap();
    printLine("");
    checkKeyTrap();
    sleepSeconds(3);
}

void offerColourSetup() {
    checkKeyTrap();
    keyTrapEnable();
    checkKeyTrap();
    printLine("                  Press <F1> key to change setup colours  ");
    checkKeyTrap();
    sleepSeconds(4);
    checkKeyTrap();
    keyTrapInstall(ColourSetup);
}

void bannerLine(int16_t row, const char* text) {
    checkKeyTrap();
    locate(row, 32);
    checkKeyTrap();
    printLine(text);
}

void LoadingBanner() {
    checkKeyTrap();
    clearScreen();
    checkKeyTrap();
    setColour(0, 7);
    bannerLine(10, "                   ");
    bannerLine(11, "   Loading  DAXO   ");
    checkKeyTrap();
    setColour(16, 7, 14);
    bannerLine(12, "    Please wait    ");
    // The last print is followed directly by the end: no F1 routine after it.
    bannerLine(13, "                   ");
}

} // namespace

void daxoIntro() {
    cardName.length = 0;
    foreground = 0;
    background = 0;
    spareFlag = 0;

    reportAdapter();
    checkKeyTrap();
    if (byteStringEqualsText(cardName, "MDPA")) {
        configureMonochrome();
    } else {
        offerColourSetup();
    }
    LoadingBanner();
    programEnd();
}
