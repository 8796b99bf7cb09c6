// A window as an object made on the stack: it saves what it will cover (its shadow included),
// opens through OpenWindow, prints in its own coordinates and stays inside its frame, and puts
// the screen back when it goes out of scope, in any nesting.
#pragma once

#include <stdint.h>

#include "box_style.h"
#include "bytestring.h"
#include "colours.h"
#include "integer_arguments.h"
#include "print.h"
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
        : saved_(coveredArea(frame, style)), frame_(frame),
          inside_(frame.inset(style.outline == BoxStyle::none() ? 0 : 1)), style_(style) {
        OpenWindow(frame_, style_.colours, style_.outline, style_.shadow);
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const Rect& frame() const { return frame_; }
    // What the window's own coordinates count from: inside the outline, or the whole frame
    // without one. Row 1, column 1 is its top left cell.
    const Rect& inside() const { return inside_; }
    const Attribute& colours() const { return style_.colours; }

    // Text at row, column of the inside (from 1), in the window's colours or in `colours`: what
    // would pass the inside's right side is cut off, a place outside the inside prints nothing,
    // and control characters show as blanks (the console would act on them and leave the
    // window). The colours stay the console's, and the print position where the text ends.
    void print(Position at, const ByteString& text) const {
        printInArea(inside_, at, -1, style_.colours, text);
    }
    void print(Position at, const char* text) const { print(at, byteStringOf(text)); }
    void print(Position at, const Attribute& colours, const ByteString& text) const {
        printInArea(inside_, at, -1, colours, text);
    }
    void print(Position at, const Attribute& colours, const char* text) const {
        print(at, colours, byteStringOf(text));
    }
    // The text in a field of `width` columns: cut to the width (and the inside) or padded with
    // blanks, so that a shorter text blanks out a longer one printed there before.
    // The width may be of any integer type ("Overflow" beyond 16 bits).
    template <typename W, IntegerArguments<W> = 0>
    void printField(Position at, W width, const ByteString& text) const {
        printInArea(inside_, at, narrowArgument(width, 2), style_.colours, text);
    }
    template <typename W, IntegerArguments<W> = 0>
    void printField(Position at, W width, const char* text) const {
        printField(at, width, byteStringOf(text));
    }
    template <typename W, IntegerArguments<W> = 0>
    void printField(Position at, W width, const Attribute& colours, const ByteString& text) const {
        printInArea(inside_, at, narrowArgument(width, 2), colours, text);
    }
    // A title on the frame's top row from its third column, in the window's colours, cut to
    // two columns before the frame's right side (" Key log ").
    void printTitle(const ByteString& title) const;
    void printTitle(const char* title) const { printTitle(byteStringOf(title)); }
    // Blanks the inside in the window's colours.
    void clear() const;

  private:
    // The frame with its shadow, checked to lie where a window can be drawn.
    static Rect coveredArea(const Rect& frame, const WindowStyle& style);

    SavedScreen saved_;
    Rect frame_;
    Rect inside_;
    WindowStyle style_;
};

} // namespace screentools
