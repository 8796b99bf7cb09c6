// The display configuration file CFGDAXO.DAT: one line of three decimal values, written through
// the console's sequential output file.
#include "intro.h"
#include "textconsole.h"

namespace daxo {

using namespace screentools;

void writeDisplayConfig(int16_t foregroundValue, int16_t backgroundValue, int16_t spareValue) {
    openForOutput(byteStringOf(kDisplayConfigFile));
    const int16_t values[3] = {foregroundValue, backgroundValue, spareValue};
    writeRecord(values, 3);
    closeFile();
}

} // namespace daxo
