// What the widgets' own files share; not for callers of the toolkit.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "colours.h"
#include "rect.h"
#include "textconsole.h"

namespace screentools {

// Steps of the widgets that may end the program, as fatal-error locations.
const uint16_t kStepListItems = 0x0601;
const uint16_t kStepListFrame = 0x0602;
const uint16_t kStepInputLength = 0x0603;

// "Illegal function call" from the widgets' step `step`.
[[noreturn]] void widgetFail(uint16_t step);

// The console's colours and print position for as long as the object lives: a widget prints in
// colours of its own, and the program goes on in its own after it.
class KeptConsoleState {
  public:
    KeptConsoleState()
        : attribute_(consoleAttribute()), row_(consoleRow()), column_(consoleColumn()) {}
    ~KeptConsoleState();
    KeptConsoleState(const KeptConsoleState&) = delete;
    KeptConsoleState& operator=(const KeptConsoleState&) = delete;

  private:
    uint8_t attribute_;
    int16_t row_;
    int16_t column_;
};

// The frame of `size` in the middle of the rows and columns where a shadowed window may lie.
Rect centredFrame(Size size);

// The title in the middle of the frame's top edge, between blanks, cut to fit.
void printTitle(const Rect& frame, const ByteString& title, const Attribute& colours);

} // namespace screentools
