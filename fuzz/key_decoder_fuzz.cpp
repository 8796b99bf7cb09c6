// Feeds arbitrary bytes to the key decoder in pieces, at arbitrary times, with expiry calls
// between them, and checks what the decoder promises: every key is a press, a waiting sequence
// always has a deadline still to come, and a deadline that has come is settled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "key_decoder.h"
#include "terminfo_keys.h"

using namespace screentools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const KeySequenceTable table = [] {
        KeySequenceTable t = defaultKeySequences();
        addRxvtKeySequences(t);
        return t;
    }();
    KeyDecoder decoder(table);
    int64_t now = 0;
    size_t i = 0;
    // Each piece: one control byte (low 4 bits: length up to 15; high 4 bits: time step; the
    // top value asks for an expiry instead of bytes), then the piece's bytes.
    while (i < size) {
        const uint8_t control = data[i++];
        now += (control >> 4) * 7;
        if ((control & 0x0F) == 0x0F) {
            const std::optional<int64_t> before = decoder.deadline();
            const std::vector<DecodedKey> keys = decoder.expire(now);
            if (before && now >= *before && decoder.deadline()) {
                abort(); // a settled sequence left a deadline behind
            }
            for (const DecodedKey& key : keys) {
                if (key.press.pressed != 1) {
                    abort();
                }
            }
            continue;
        }
        size_t length = control & 0x0F;
        if (length > size - i) {
            length = size - i;
        }
        const std::vector<DecodedKey> keys = decoder.feed(data + i, length, now);
        i += length;
        for (const DecodedKey& key : keys) {
            if (key.press.pressed != 1) {
                abort();
            }
        }
        if (const std::optional<int64_t> deadline = decoder.deadline()) {
            if (*deadline <= now) {
                abort(); // a waiting sequence must be woken later, not in the past
            }
        }
    }
    return 0;
}
