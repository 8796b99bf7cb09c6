#include "textconsole.h"
int16_t inputInteger(const ByteString& prompt) {
    printText(prompt, false);
    return 0;
}
