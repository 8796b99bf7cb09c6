// Uses the installed toolkit on its emulated PC (the package's test seam) and checks what it did.
// Built with -Wall -Wextra -Wconversion -Wsign-conversion -Werror: the coordinates and colours
// are plain ints, as another program keeps them. It also includes <curses.h>, whose beep() and
// the console's must not collide. Exits 0 when every check holds, 1 otherwise, naming the failed
// checks.
#include <curses.h>

#include <cstdio>
#include <string>

#include <screentools/emulated_pc.h>
#include <screentools/program_runner.h>
#include <screentools/screentools.h>
#include <screentools/scripted_front_end.h>
#include <screentools/textconsole.h>

using namespace screentools;

namespace {

int failures = 0;

void check(bool holds, const char* what) {
    if (!holds) {
        std::printf("failed: %s\n", what);
        ++failures;
    }
}

} // namespace

int main() {
    AdapterConfig config;
    if (!adapterPreset("vga", config)) {
        std::printf("failed: no vga preset\n");
        return 1;
    }
    EmulatedPc pc(config);
    ScriptedFrontEnd frontEnd;
    ProgramRunner runner(pc, frontEnd);

    const ByteString name = VideoCardName();
    check(byteStringEqualsText(name, "ColorVGA"), "VideoCardName names the VGA");

    // Rows 1 and 2 hold different text; scrolling both up one brings row 2 to row 1 and blanks
    // row 2 on cyan.
    pc.fillScreen('.', 0x07);
    for (uint16_t column = 0; column < 80; ++column) {
        pc.poke(pc.textSegment(), static_cast<uint16_t>((80 + column) * 2), 'x');
    }
    int left = 1, right = 80, top = 1, bottom = 2, lines = 1, cyan = 3;
    ScrollRegion(left, right, top, bottom, lines, cyan);
    check(pc.rowBytes(1) == std::string(80, 'x'), "ScrollRegion moves row 2 up");
    check(pc.rowBytes(2) == std::string(80, ' '), "ScrollRegion blanks row 2");
    check(pc.attrAt(2, 40) == 0x30, "ScrollRegion blanks on cyan");
    check(pc.rowBytes(3) == std::string(80, '.'), "ScrollRegion leaves row 3 alone");

    pc.setShiftFlags(0x08);
    int alt = 3, leftShift = 1;
    check(ShiftKeyDown(alt) == -1, "ShiftKeyDown sees Alt held");
    check(ShiftKeyDown(leftShift) == 0, "ShiftKeyDown sees left Shift up");

    ByteString altM = {};
    byteStringAppendByte(altM, 0);
    byteStringAppendByte(altM, 0x32);
    check(byteStringEqualsText(AltKeyChar(altM), "M"), "AltKeyChar decodes Alt+M");

    // A shadowed double-line window through the console, saved and put back over a mess, with
    // the coordinates computed as ints.
    const ProgramOutcome outcome = runner.run(
        "CONSUMER",
        [&] {
            pc.fillScreen('.', 0x07);
            int wl = 10, wt = 5, width = 20, height = 7;
            int wr = wl + width, wb = wt + height;
            int shadow = 1, doubleLine = 2, white = 15, blue = 1;
            OpenWindow(wl, wr, wt, wb, shadow, doubleLine, white, blue);
            check(pc.charAt(5, 10) == 201 && pc.attrAt(5, 10) == 0x1F,
                  "OpenWindow draws its corner");
            check(pc.attrAt(13, 20) == 0x08, "OpenWindow draws its shadow");
            setColour(white, blue);
            locate(wt + 3, wl + 2);
            printText(byteStringOf("inside"), false);
            check(pc.rowBytes(8).substr(11, 6) == "inside", "locate and printText inside");
            int bar = 196, barLength = 6;
            locate(wt + 4, wl + 2);
            printRepeated(bar, barLength, false);
            ByteString ends = byteStringRepeat(bar, 2);
            byteStringAppendByte(ends, bar + 1);
            check(pc.charAt(9, 12) == 196 && pc.charAt(9, 17) == 196 && pc.charAt(9, 18) == ' ',
                  "printRepeated draws the bar");
            check(ends.length == 3 && ends.bytes[2] == 197,
                  "byteStringRepeat and byteStringAppendByte");
            RecolourRegion(wl + 2, wl + 7, wt + 3, wt + 3, 14, blue);
            check(pc.attrAt(8, 12) == 0x1E, "RecolourRegion recolours the word");
            int slot = 3;
            SaveRegion(wl, wr, wt, wb, slot);
            pc.fillScreen('#', 0x4E);
            RestoreRegion(wl, wr, wt, wb, slot);
            check(pc.charAt(12, 30) == 188 && pc.attrAt(12, 30) == 0x1F,
                  "RestoreRegion puts the window back");
            check(pc.charAt(13, 20) == '#', "RestoreRegion leaves the rest alone");
        },
        BodyReturn::kLeavesRunning);
    if (outcome.ended || outcome.waitedWithoutKeys || !outcome.internalError.empty()) {
        std::printf("failed: the program ended with status %d\n", outcome.status);
        ++failures;
    }

    if (failures == 0) {
        std::printf("consumer: all checks hold\n");
    }
    return failures == 0 ? 0 : 1;
}
