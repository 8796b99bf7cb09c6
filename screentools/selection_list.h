// A selection list in a window: a title, items that scroll when more than fit, the selection
// shown by attribute, chosen with the cursor keys or an item's first letter.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "bytestring.h"
#include "integer_arguments.h"
#include "rect.h"
#include "widget_colours.h"

namespace screentools {

// The items of a list: how many, and the text of each, taken from an array of texts or from a
// function asked for one item at a time (so a list of thousands costs no memory).
class ListItems {
  public:
    typedef ByteString (*ItemText)(int16_t index, const void* context);

    // `count` items (0-32767) whose text `text` gives for each index 0 to count - 1.
    ListItems(int16_t count, ItemText text, const void* context = nullptr)
        : count_(count), text_(text), context_(context), texts_(nullptr) {}
    // The first `count` texts of an array.
    ListItems(const char* const* texts, int16_t count)
        : count_(count), text_(nullptr), context_(nullptr), texts_(texts) {}
    template <size_t N>
    ListItems(
        const char* const (&texts)[N]) // NOLINT(google-explicit-constructor): an array is items
        : ListItems(texts, narrowArgument(N, 1)) {}

    int16_t count() const { return count_; }
    ByteString text(int16_t index) const {
        return texts_ != nullptr ? byteStringOf(texts_[index]) : text_(index, context_);
    }

  private:
    int16_t count_;
    ItemText text_;
    const void* context_;
    const char* const* texts_;
};

// What chooseFromList returns for Esc, and for Enter in an empty list.
const int16_t kNoChoice = -1;

// Opens a shadowed window on `frame` (single outline, `title` in the middle of its top edge),
// lists the items one a row inside it from a blank's width in, each cut at the right edge, and
// lets the user choose, starting at item `selected`: Up and Down move by one, PgUp and PgDn by
// a window's height, Home and End to the first and last item, a letter or digit to the next
// item that starts with it (either case); the list scrolls to keep the selection in view, and an
// arrow in the right edge shows that more items lie above or below. Enter returns the selected
// item's index, Esc kNoChoice; any other key sounds the bell. The screen under the window is put
// back, and the console's colours and print position are as before.
//
// The frame follows Window's rules (rows 1-23 with the shadow on row 24, columns 1-80 with the
// shadow) and must have at least one row and three columns inside, else "Illegal function call"
// at 0010:0205 or 0010:0602; a negative count is "Illegal function call" at 0010:0601. An empty
// list shows an empty window, and Enter and Esc both return kNoChoice.
int16_t chooseFromList(const Rect& frame, const ByteString& title, const ListItems& items,
                       int16_t selected = 0,
                       const WidgetColours& colours = WidgetColours::standard());
inline int16_t chooseFromList(const Rect& frame, const char* title, const ListItems& items,
                              int16_t selected = 0,
                              const WidgetColours& colours = WidgetColours::standard()) {
    return chooseFromList(frame, byteStringOf(title), items, selected, colours);
}

} // namespace screentools
