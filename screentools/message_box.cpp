// The message box: the lines of its text, the box sized and centred for them, and the wait for
// an answer.
#include "message_box.h"

#include "rect.h"
#include "textconsole.h"
#include "widgets_internal.h"
#include "window.h"

namespace screentools {

namespace {

const uint8_t kLineEnd = '\n';
// Room in a shadowed, double-outlined window with a blank column either side of the text and
// a blank row above and below it.
const int16_t kMostLines = kScreenRows - 2 - 4;
const int16_t kLongestLine = kScreenColumns - 2 - 4;

// Where each line starts in the text, and how long it is (cut to kLongestLine).
struct Lines {
    uint8_t start[kMostLines];
    uint8_t length[kMostLines];
    int16_t count = 0;
    int16_t longest = 0;
};

Lines splitLines(const ByteString& text) {
    Lines lines;
    uint16_t start = 0;
    for (uint16_t i = 0; i <= text.length && lines.count < kMostLines; ++i) {
        if (i < text.length && text.bytes[i] != kLineEnd) {
            continue;
        }
        const uint16_t full = static_cast<uint16_t>(i - start);
        const uint8_t length = static_cast<uint8_t>(full > kLongestLine ? kLongestLine : full);
        lines.start[lines.count] = static_cast<uint8_t>(start);
        lines.length[lines.count] = length;
        if (length > lines.longest) {
            lines.longest = length;
        }
        ++lines.count;
        start = static_cast<uint16_t>(i + 1);
    }
    return lines;
}

uint8_t upperCase(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
}

bool answers(const Key& answer, const Key& key) {
    if (answer == key) {
        return true;
    }
    return answer.isCharacter() && key.isCharacter() &&
           upperCase(answer.character()) == upperCase(key.character());
}

} // namespace

Key messageBox(const ByteString& text, const Key* answersGiven, int16_t count,
               const WidgetColours& colours) {
    const Key enterOrEsc[] = {keys::kEnter, keys::kEsc};
    const Key* const accepted = count > 0 ? answersGiven : enterOrEsc;
    const int16_t acceptedCount = count > 0 ? count : 2;

    const KeptConsoleState kept;
    const Lines lines = splitLines(text);
    const Size size{static_cast<int16_t>(lines.longest + 4), static_cast<int16_t>(lines.count + 4)};
    const Window window(centredFrame(size),
                        WindowStyle{colours.body, BoxStyle::doubleLine(), true});
    const int16_t inner = window.inside().width();
    for (int16_t i = 0; i < lines.count; ++i) {
        ByteString line = {};
        for (uint8_t k = 0; k < lines.length[i]; ++k) {
            byteStringAppendByte(line, text.bytes[lines.start[i] + k]);
        }
        const int16_t column = static_cast<int16_t>((inner - lines.length[i]) / 2 + 1);
        window.print(Position{static_cast<int16_t>(i + 2), column}, line);
    }
    for (;;) {
        const Key key = waitKey();
        for (int16_t i = 0; i < acceptedCount; ++i) {
            if (answers(accepted[i], key)) {
                return accepted[i];
            }
        }
        beep();
    }
}

} // namespace screentools
