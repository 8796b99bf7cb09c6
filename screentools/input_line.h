// An input line: a text field edited with the console's line editor, on its own at a place of
// the screen or in a window of its own with a title and a prompt.
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "colours.h"
#include "rect.h"
#include "textconsole.h"
#include "widget_colours.h"

namespace screentools {

struct InputLine {
    // The most characters the text may hold, and the field's width in columns.
    int16_t maxLength;
    // The characters it takes (fieldTakesDigits, or a function of your own); any but control
    // characters when null.
    FieldCharacters takes = nullptr;
};

// Edits `text` in a field of `line.maxLength` columns at `at`, in `colours`: the text shown with
// the field's blanks after it and the cursor at its end. Backspace, Del, Left, Right, Home,
// End, Ins (overwriting at first, inserting after Ins), Ctrl+Left, Ctrl+Right, Ctrl+End and
// Ctrl+U edit; a key refused (a character it does not take, a character more than the maximum,
// Tab, Up, Down) sounds the bell. Enter returns true with the text as edited, Esc false with
// `text` as it was. The console's colours and print position are as before. The field must fit
// on its row and the text in the field: else "Illegal function call" at 0002:0001.
bool inputField(Position at, ByteString& text, const InputLine& line,
                const Attribute& colours = WidgetColours::standard().selection);

// The same in a shadowed window in the middle of the screen, `title` in its top edge and
// `prompt` above the field (cut to the field's width when longer); the screen under it is put
// back. A maximum length of 1-74 fits; any other is "Illegal function call" at 0010:0603.
bool inputLine(const ByteString& title, const ByteString& prompt, ByteString& text,
               const InputLine& line, const WidgetColours& colours = WidgetColours::standard());
inline bool inputLine(const char* title, const char* prompt, ByteString& text,
                      const InputLine& line,
                      const WidgetColours& colours = WidgetColours::standard()) {
    return inputLine(byteStringOf(title), byteStringOf(prompt), text, line, colours);
}

} // namespace screentools
