// What a trace of the run may show: the console notes its waits and F1 trap runs, and a front
// end that keeps a trace (the scripted one) records them; everywhere else they are ignored.
#pragma once

#include <stdint.h>

namespace screentools {

enum MachineNote : uint8_t {
    kNoteWaitStart, // value: ticks (at most 65535 shown)
    kNoteWaitEnd,   // value: 0 timed out, 1 key press, 2 trapped F1
    kNoteTrapRunStart,
    kNoteTrapRunEnd,
};

} // namespace screentools
