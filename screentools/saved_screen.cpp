// Saved screens: each one takes a free slot.
#include "saved_screen.h"

#include "textconsole.h"

namespace screentools {

namespace {

const uint16_t kStepNoFreeSlot = 0x0303;

} // namespace

SavedScreen::SavedScreen(const Rect& area) : area_(area), slot_(freeSaveSlot()) {
    if (slot_ == 0) {
        fatalError(kErrorOutOfMemory, kLocationToolkit, kStepNoFreeSlot);
    }
    SaveRegion(area_.left, area_.right, area_.top, area_.bottom, slot_);
}

} // namespace screentools
