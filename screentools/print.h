// Printing through the console without conversions at the call: literal text and byte strings
// as they are, at the print position or at a place, in the current colours or in an attribute.
#pragma once

#include "bytestring.h"
#include "colours.h"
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

} // namespace screentools
