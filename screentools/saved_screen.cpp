// Saved screens: the slot each one takes.
#include "saved_screen.h"

#include "textconsole.h"

namespace screentools {

namespace {

const uint16_t kStepNoFreeSlot = 0x0303;

} // namespace

int16_t SavedScreen::takeSaveSlot() {
    const int16_t slot = freeSaveSlot();
    if (slot == 0) {
        fatalError(kErrorOutOfMemory, kLocationToolkit, kStepNoFreeSlot);
    }
    return slot;
}

} // namespace screentools
