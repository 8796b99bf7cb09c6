// DAXOINTR, the intro's main module: names the display adapter, settles the display colours
// (at once on a monochrome adapter, else through the F1 offer) and draws the loading banner.
//
// The F1 routine may run before every single operation: a dialogue run between a locate and its
// print therefore moves that print to where the dialogue left the cursor.
#include "adapter_detection.h"
#include "intro.h"
#include "textconsole.h"

namespace daxo {

using namespace screentools;

ByteString cardName = {0, {0}};
int16_t foreground = 0;
int16_t background = 0;
int16_t spareFlag = 0;

namespace {

// The loading banner's colours: black on white for its first two rows, blinking black on white
// with a yellow border for the last two (a border only where the adapter shows one).
const int16_t kBannerForeground = 0;
const int16_t kBannerBackground = 7;
const int16_t kBannerBlinkingForeground = 16;
const int16_t kBannerBorder = 14;

// The key trap check made before each operation. An F1 press while the dialogue ran leaves the
// trap pending, and the dialogue runs again straight away, before the operation.
void checkF1() {
    while (checkKeyTrap()) {
    }
}

void reportAdapter() {
    checkF1();
    clearScreen();
    checkF1();
    cardName = VideoCardName();
    checkF1();
    spareFlag = 0;
    checkF1();
    ByteString line = byteStringRepeat(' ', 18);
    byteStringAppend(line, cardName);
    byteStringAppend(line, byteStringOf(" video card detected"));
    printText(line, true);
}

void configureMonochrome() {
    checkF1();
    printLine("");
    checkF1();
    foreground = 7;
    checkF1();
    background = 0;
    checkF1();
    writeDisplayConfig(foreground, background, spareFlag);
    checkF1();
    printLine("        DAXO is now configured for monochrome application.");
    checkF1();
    printLine("");
    checkF1();
    sleepSeconds(3);
}

void offerColourSetup() {
    checkF1();
    keyTrapEnable();
    checkF1();
    printLine("                  Press <F1> key to change setup colours  ");
    checkF1();
    sleepSeconds(4);
    checkF1();
    keyTrapInstall(ColourSetup);
}

void bannerLine(int16_t row, const char* text) {
    checkF1();
    locate(row, 32);
    checkF1();
    printLine(text);
}

void LoadingBanner() {
    checkF1();
    clearScreen();
    checkF1();
    setColour(kBannerForeground, kBannerBackground);
    bannerLine(10, "                   ");
    bannerLine(11, "   Loading  DAXO   ");
    checkF1();
    setColour(kBannerBlinkingForeground, kBannerBackground, kBannerBorder);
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
    checkF1();
    if (byteStringEqualsText(cardName, "MDPA")) {
        configureMonochrome();
    } else {
        offerColourSetup();
    }
    LoadingBanner();
    programEnd();
}

} // namespace daxo
