// The F1 trap's machine side on the host: the console takes F1 from the emulated PC's event
// stream itself, so nothing has to be switched here.
#include "machine.h"

namespace screentools {

void machineSetF1Trap(bool) {}

} // namespace screentools
