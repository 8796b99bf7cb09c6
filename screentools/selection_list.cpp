// The selection list: the view over the items, the keys that move the selection, and the rows
// drawn afresh after each move.
#include "selection_list.h"

#include "key.h"
#include "print.h"
#include "textconsole.h"
#include "widgets_internal.h"
#include "window.h"

namespace screentools {

namespace {

const uint8_t kArrowUp = 0x18;
const uint8_t kArrowDown = 0x19;
const uint8_t kSingleVertical = 0xB3;

uint8_t upperCase(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

// The first character of an item other than a blank, in upper case; 0 for a blank item.
uint8_t firstLetter(const ByteString& text) {
    for (uint8_t i = 0; i < text.length; ++i) {
        if (text.bytes[i] != ' ') {
            return upperCase(text.bytes[i]);
        }
    }
    return 0;
}

class ListView {
  public:
    ListView(const Window& window, const ListItems& items, int16_t selected,
             const WidgetColours& colours)
        : window_(window), items_(items), colours_(colours), rows_(window.inside().height()),
          last_(static_cast<int16_t>(items.count() - 1)) {
        select(selected);
    }

    int16_t selected() const { return selected_; }
    bool empty() const { return last_ < 0; }

    // Acts on a key that moves the selection; false for any other key.
    bool move(const Key& key) {
        if (key == keys::kUp) {
            select(static_cast<int16_t>(selected_ - 1));
        } else if (key == keys::kDown) {
            select(static_cast<int16_t>(selected_ + 1));
        } else if (key == keys::kPgUp) {
            select(static_cast<int16_t>(selected_ - rows_));
        } else if (key == keys::kPgDn) {
            // Counted without overflow: the selection may stand near the largest count.
            select(last_ - selected_ < rows_ ? last_ : static_cast<int16_t>(selected_ + rows_));
        } else if (key == keys::kHome) {
            select(0);
        } else if (key == keys::kEnd) {
            select(last_);
        } else {
            return jumpToLetter(key.character());
        }
        return true;
    }

    void draw() const {
        const int16_t width = window_.inside().width();
        for (int16_t row = 0; row < rows_; ++row) {
            const int16_t index = static_cast<int16_t>(top_ + row);
            ByteString line = byteStringOf(" ");
            if (index <= last_) {
                const ByteString text = items_.text(index);
                for (uint8_t i = 0; i < text.length && line.length < width; ++i) {
                    byteStringAppendByte(line, text.bytes[i]);
                }
            }
            const Attribute& colours =
                index == selected_ && !empty() ? colours_.selection : colours_.body;
            window_.printField(Position{static_cast<int16_t>(row + 1), 1}, width, colours, line);
        }
        const Rect frame = window_.frame();
        const Rect inside = window_.inside();
        const bool above = top_ > 0;
        const bool below = last_ - top_ >= rows_;
        markEdge(Position{inside.top, frame.right}, above ? kArrowUp : kSingleVertical);
        markEdge(Position{inside.bottom, frame.right}, below ? kArrowDown : kSingleVertical);
    }

  private:
    // The selection at `index`, kept within the items, and the view moved the least that
    // shows it.
    void select(int16_t index) {
        if (empty()) {
            selected_ = 0;
            top_ = 0;
            return;
        }
        selected_ = index < 0 ? 0 : index > last_ ? last_ : index;
        if (selected_ < top_) {
            top_ = selected_;
        } else if (selected_ - top_ >= rows_) {
            top_ = static_cast<int16_t>(selected_ - rows_ + 1);
        }
    }

    // The next item after the selection (round to the first) that starts with the letter.
    bool jumpToLetter(uint8_t character) {
        if (character <= ' ' || empty()) {
            return false;
        }
        const uint8_t wanted = upperCase(character);
        int16_t index = selected_;
        for (int16_t looked = 0; looked <= last_; ++looked) {
            index = index == last_ ? 0 : static_cast<int16_t>(index + 1);
            if (firstLetter(items_.text(index)) == wanted) {
                select(index);
                return true;
            }
        }
        return false;
    }

    // A character in the outline, over the edge of the inside's row (an arrow or the edge).
    void markEdge(Position at, uint8_t character) const {
        ByteString mark = {};
        byteStringAppendByte(mark, character);
        printAt(at, colours_.body, mark);
    }

    const Window& window_;
    const ListItems& items_;
    const WidgetColours& colours_;
    const int16_t rows_;
    const int16_t last_;
    int16_t selected_ = 0;
    int16_t top_ = 0;
};

} // namespace

int16_t chooseFromList(const Rect& frame, const ByteString& title, const ListItems& items,
                       int16_t selected, const WidgetColours& colours) {
    if (items.count() < 0) {
        widgetFail(kStepListItems);
    }
    if (frame.height() < 3 || frame.width() < 5) {
        widgetFail(kStepListFrame);
    }
    const KeptConsoleState kept;
    const Window window(frame, WindowStyle{colours.body, BoxStyle::single(), true});
    printTitle(frame, title, colours.title);
    ListView view(window, items, selected, colours);
    for (;;) {
        view.draw();
        const Key key = waitKey();
        if (key == keys::kEnter) {
            return view.empty() ? kNoChoice : view.selected();
        }
        if (key == keys::kEsc) {
            return kNoChoice;
        }
        if (!view.move(key)) {
            beep();
        }
    }
}

} // namespace screentools
