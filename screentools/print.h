// Printing through the console without conversions at the call: literal text and byte strings
// as they are, at the print position or at a place, in the current colours or in an attribute.
#pragma once

#include "bytestring.h"
#include "colours.h"
#include "integer_arguments.h"
#include "rect.h"
#include "textconsole.h"

namespace screentools {

// The console's colours as an attribute (setColour's text colour with blink, background 0-7).
inline void setColour(const Attribute& colours) {
    setColour(colours.consoleForeground(), colourNumber(colours.background));
}
inline void locate(Position at) {
    locate(at.row, at.column);
}

// printText without a line end.
inline void print(const ByteString& text) {
    printText(text, false);
}
inline void print(const char* text) {
    printText(byteStringOf(text), false);
}
// printText with a line end.
inline void printLine(const ByteString& text) {
    printText(text, true);
}

// At a place, in the current colours or in `colours` (which stay the console's colours after).
inline void printAt(Position at, const ByteString& text) {
    locate(at);
    print(text);
}
inline void printAt(Position at, const char* text) {
    printAt(at, byteStringOf(text));
}
inline void printAt(Position at, const Attribute& colours, const ByteString& text) {
    setColour(colours);
    printAt(at, text);
}
inline void printAt(Position at, const Attribute& colours, const char* text) {
    printAt(at, colours, byteStringOf(text));
}

// The text at `at` of `area` (row 1, column 1 is its top left cell) in `colours`, which stay
// the console's colours after: what would pass the area's right side is cut off and a place
// outside the area prints nothing; with a `width` of 0 or more the text is a field of that
// many columns, cut or padded with blanks (so that a shorter text blanks out a longer one
// printed there before). Control characters show as blanks (the console would act on them).
void printInArea(const Rect& area, Position at, int16_t width, const Attribute& colours,
                 const ByteString& text);

// A field of `width` columns (of any integer type) at a place on the screen.
template <typename W, IntegerArguments<W> = 0>
inline void printField(Position at, W width, const Attribute& colours, const ByteString& text) {
    printInArea(kWholeScreen, at, narrowArgument(width, 2), colours, text);
}
template <typename W, IntegerArguments<W> = 0>
inline void printField(Position at, W width, const Attribute& colours, const char* text) {
    printField(at, width, colours, byteStringOf(text));
}

} // namespace screentools
