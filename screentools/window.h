// A window as an object made on the stack: it saves what it will cover (its shadow included),
// opens through OpenWindow, prints in its own coordinates and stays inside its frame, and puts
// the screen back when it goes out of scope, in any nesting.
#pragma once

#include <stdint.h>

#include "box_style.h"
#include "bytestring.h"
#include "colours.h"
#include "rect.h"
#include "rect_routines.h"
#include "saved_screen.h"

namespace screentools {

struct WindowStyle {
    Attribute colours;
    BoxStyle outline = BoxStyle::single();
    bool shadow = true;
};

class Window {
  public:
    // The frame with its shadow must lie on rows 1-23 (the shadow may reach row 24) and columns
    // 1-80: the drawing routines end each piece with a line end, which scrolls the screen from
    // row 24 on, and a shadow past column 80 would land on the next row. Any other frame is
    // "Illegal function call".
    Window(const Rect& frame, const WindowStyle& style)
        : saved_(coveredArea(frame, style)), frame_(frame), style_(style) {
        OpenWindow(frame_, style_.colours, style_.outline, style_.shadow);
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const Rect& frame() const { return frame_; }
    // What the window's own coordinates count from: inside the outline, or the whole frame
    // without one. Row 1, column 1 is its top left cell.
    Rect inside() const { return style_.outline == BoxStyle::none() ? frame_ : frame_.inset(1); }
    const Attribute& colours() const { return style_.colours; }

    // Text at row, column of the inside (from 1), in the window's colours or in `colours`: what
    // lies outside the inside is cut off, and control characters show as blanks (the console
    // would act on them and leave the window). The console's colours and print position are
    // left where the text ends.
    void print(Position at, const ByteString& text) const { print(at, style_.colours, text); }
    void print(Position at, const char* text) const { print(at, byteStringOf(text)); }
    void print(Position at, const Attribute& colours, const char* text) const {
        print(at, colours, byteStringOf(text));
    }
    void print(Position at, const Attribute& colours, const ByteString& text) const;
    // The text in a field of `width` columns: cut to the width or padded with blanks, so that a
    // shorter text blanks out a longer one printed there before.
    void printField(Position at, int16_t width, const ByteString& text) const {
        printField(at, width, style_.colours, text);
    }
    void printField(Position at, int16_t width, const char* text) const {
        printField(at, width, byteStringOf(text));
    }
    void printField(Position at, int16_t width, const Attribute& colours,
                    const ByteString& text) const;
    // Blanks the inside in the window's colours.
    void clear() const;

  private:
    // The frame with its shadow, checked to lie where a window can be drawn.
    static Rect coveredArea(const Rect& frame, const WindowStyle& style);

    SavedScreen saved_;
    Rect frame_;
    WindowStyle style_;
};

} // namespace screentools
