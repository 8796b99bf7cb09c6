// A message box: a few lines of text in a shadowed window in the middle of the screen, answered
// by one of the keys it is given.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"
#include "key.h"
#include "widget_colours.h"

namespace screentools {

// Shows `text` (its lines split at line ends, "\n", each centred) in a double-outlined,
// shadowed window sized to it and centred on the screen, and waits for one of the `count`
// answers (Enter and Esc when there are none): a letter answers in either case. Returns the
// answer as given in `answers`; any other key sounds the bell. The screen under the box is
// put back, and the console's colours and print position are as before. Lines beyond 19 and
// characters beyond 74 in a line are cut off.
Key messageBox(const ByteString& text, const Key* answers, int16_t count,
               const WidgetColours& colours = WidgetColours::standard());
inline Key messageBox(const char* text, const Key* answers, int16_t count,
                      const WidgetColours& colours = WidgetColours::standard()) {
    return messageBox(byteStringOf(text), answers, count, colours);
}
// With the answers as an array: `const Key yesNo[] = {Key::character('Y'), Key::character('N')};
// if (messageBox("Save the file?", yesNo) == yesNo[0]) ...`.
template <size_t N>
Key messageBox(const char* text, const Key (&answers)[N],
               const WidgetColours& colours = WidgetColours::standard()) {
    return messageBox(byteStringOf(text), answers, narrowArgument(N, 2), colours);
}
template <size_t N>
Key messageBox(const ByteString& text, const Key (&answers)[N],
               const WidgetColours& colours = WidgetColours::standard()) {
    return messageBox(text, answers, narrowArgument(N, 2), colours);
}
// Answered by Enter or Esc.
inline Key messageBox(const ByteString& text) {
    return messageBox(text, nullptr, 0);
}
inline Key messageBox(const char* text) {
    return messageBox(byteStringOf(text), nullptr, 0);
}

} // namespace screentools
