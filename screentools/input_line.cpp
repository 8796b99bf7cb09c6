// The input line: the console's field editor in the widgets' colours, alone or in a window.
#include "input_line.h"

#include "print.h"
#include "widgets_internal.h"
#include "window.h"

namespace screentools {

namespace {

// The window's inside has a blank column on either side of the field; a shadowed window is at
// most 78 columns wide.
const int16_t kLongestLine = kScreenColumns - 2 - 4;
const int16_t kShortestInside = 16;

} // namespace

bool inputField(Position at, ByteString& text, const InputLine& line, const Attribute& colours) {
    const KeptConsoleState kept;
    setColour(colours);
    locate(at);
    return editField(text, line.maxLength, line.takes);
}

bool inputLine(const ByteString& title, const ByteString& prompt, ByteString& text,
               const InputLine& line, const WidgetColours& colours) {
    if (line.maxLength < 1 || line.maxLength > kLongestLine) {
        widgetFail(kStepInputLength);
    }
    const KeptConsoleState kept;
    int16_t width = line.maxLength > prompt.length ? line.maxLength : prompt.length;
    if (width > kLongestLine) {
        width = kLongestLine;
    }
    if (width < kShortestInside) {
        width = kShortestInside;
    }
    // The outline, a blank row above the prompt, the prompt, the field and a blank row below.
    const Rect frame = centredFrame(Size{static_cast<int16_t>(width + 4), 6});
    const Window window(frame, WindowStyle{colours.body, BoxStyle::single(), true});
    printTitle(frame, title, colours.title);
    window.print(Position{2, 2}, prompt);
    const Rect inside = window.inside();
    return inputField(
        Position{static_cast<int16_t>(inside.top + 2), static_cast<int16_t>(inside.left + 1)}, text,
        line, colours.selection);
}

} // namespace screentools
