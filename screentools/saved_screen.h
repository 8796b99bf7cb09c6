// A part of the screen saved for as long as an object lives: made on the stack, it saves the
// cells of its rectangle into a free save slot, and puts them back when it goes out of scope,
// so that saves nest as the scopes do. No slot number at the call: the toolkit finds one.
#pragma once

#include <stdint.h>

#include "rect.h"
#include "save_slots.h"

namespace screentools {

class SavedScreen {
  public:
    // Saves the cells of `area` (the whole screen by default). With every save slot in use (19
    // saves at once, these objects and SaveRegion's callers together) the program ends with
    // "Out of memory", as when no buffer can be had.
    explicit SavedScreen(const Rect& area = Rect::screen());
    // Puts the saved cells back where they were.
    ~SavedScreen() { RestoreRegion(area_.left, area_.right, area_.top, area_.bottom, slot_); }

    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

    const Rect& area() const { return area_; }

  private:
    Rect area_;
    int16_t slot_;
};

} // namespace screentools
