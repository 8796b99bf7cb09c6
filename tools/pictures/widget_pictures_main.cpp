// widgetpictures OUT_DIR: pictures of the toolkit's widgets as the demo shows them (F3 the list,
// F4 the input line, F5 the message box), run on the test harness's PC and drawn with the
// pictures' renderer: selection-list.png (colour VGA), selection-list-monochrome.png (the
// monochrome adapter), input-line.png and message-box.png. make pictures writes them into
// docs/pictures/widgets, and the pictures test draws them again to compare.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "font_file.h"
#include "png_file.h"
#include "screen_demo.h"
#include "screen_picture.h"
#include "test_pc.h"

using namespace screentools;

namespace {

struct Scene {
    const char* file;
    const char* adapter;
    const char* keys; // the demo stops at its next wait for a key, the widget open
};

const Scene kScenes[] = {
    {"selection-list.png", "vga", "F3 Down Down Down Down Down Down Down Down Down"},
    {"selection-list-monochrome.png", "mda", "F3 Down Down Down Down Down Down Down Down Down"},
    {"input-line.png", "vga", "F4 Ctrl+U \"20\""},
    {"message-box.png", "vga", "F5"},
};

picture::TextScreen screenOf(const TestPc& pc, bool monochrome) {
    picture::TextScreen screen;
    screen.monochrome = monochrome;
    for (int16_t row = 1; row <= kScreenRows; ++row) {
        for (int16_t column = 1; column <= kScreenColumns; ++column) {
            const size_t cell = static_cast<size_t>((row - 1) * kScreenColumns + column - 1) * 2;
            screen.page[cell] = pc.characterAt({row, column});
            screen.page[cell + 1] = pc.attributeAt({row, column});
        }
    }
    const Position cursor = pc.cursor();
    screen.cursorRow = cursor.row - 1;
    screen.cursorColumn = cursor.column - 1;
    if (pc.cursorVisible()) {
        screen.cursorShape = monochrome ? 0x0B0C : 0x0607;
    }
    return screen;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: widgetpictures OUT_DIR\n";
        return 2;
    }
    const std::string out = argv[1];
    try {
        const picture::PcFont font = pcsim::loadPcFont(pcsim::kDefaultFontPath);
        for (const Scene& scene : kScenes) {
            TestPc pc(scene.adapter);
            pc.keys(scene.keys);
            const TestRun run = pc.run(screendemo::runScreenDemo);
            if (run.ended || !run.waitedForKey) {
                std::cerr << "widgetpictures: the demo did not wait with " << scene.file
                          << " open\n";
                return 1;
            }
            const bool monochrome = std::string(scene.adapter) == "mda";
            pcsim::writePng(out + "/" + scene.file,
                            picture::renderTextScreen(screenOf(pc, monochrome), font));
        }
    } catch (const std::exception& error) {
        std::cerr << "widgetpictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
