// The toolkit's module state put back as at program start, for runs of several programs in one
// process (the test harness); a program never needs it.
#pragma once

namespace screentools {

// Every save slot emptied, its buffer given back.
void saveSlotsReset();
// The video mode and columns that setRegionAttributes takes on its first call, forgotten.
void regionAttributesReset();

} // namespace screentools
