// The emulated screen as a canvas shows it: 720x400 RGBA pixels drawn with the same font,
// palette and rules as pcsim's pictures, brought up to date cell by cell as video RAM, the
// cursor and the phase of the blink change.
#pragma once

#include <cstdint>
#include <vector>

#include "screen_picture.h"

namespace screentools {

// The pixels that an update changed, as a rectangle (empty when nothing changed).
struct DirtyRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width == 0 || height == 0; }
};

class BrowserDisplay {
  public:
    explicit BrowserDisplay(picture::PcFont font);

    // Draws the cells whose character, attribute, blink or cursor differ from what is shown;
    // the first update draws them all.
    DirtyRect update(const picture::TextScreen& screen, const picture::BlinkPhase& phase);
    // The same screen in another phase of the blink.
    DirtyRect setPhase(const picture::BlinkPhase& phase) { return update(shown_, phase); }

    // Whether anything on the screen blinks (a blinking cell or a visible cursor), so that the
    // page needs its blink timer.
    bool anythingBlinks() const;

    // Row by row, 4 bytes a pixel, kPictureWidth pixels a line.
    const uint8_t* rgba() const { return rgba_.data(); }
    const picture::TextScreen& shown() const { return shown_; }

  private:
    bool cellBlinks(int row, int column) const;
    bool hasCursor(const picture::TextScreen& screen, int row, int column) const;

    picture::PcFont font_;
    picture::TextScreen shown_;
    picture::BlinkPhase phase_;
    bool drawn_ = false;
    picture::Picture picture_;
    std::vector<uint8_t> rgba_;
};

} // namespace screentools
