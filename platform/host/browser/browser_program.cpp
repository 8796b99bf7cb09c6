#include "browser_program.h"

#include <algorithm>
#include <emscripten.h>
#include <string>
#include <vector>

#include "adapter_presets.h"
#include "browser_front_end.h"
#include "browser_keys.h"
#include "emulated_pc.h"
#include "kit/terminal_program.h"
#include "page_imports.h"
#include "program_runner.h"
#include "textconsole.h"

namespace screentools {

namespace {

// The machine lives as long as the page's instance of the program: the program's waits leave
// it while the browser runs, and the page's key and blink calls reach it meanwhile.
EmulatedPc* runningPc = nullptr;
BrowserFrontEnd* runningFrontEnd = nullptr;

// Where the page writes a key event's two strings (KeyboardEvent.key and .code), each ended by
// a zero byte.
char keyText[128];

const int kShiftHeld = 1, kCtrlHeld = 2, kAltHeld = 4;
// The adapter of a program that runs through runInTerminal, unless it chose another.
std::string chosenAdapter = "vga";
const int kFontCapacity = 1 << 16;

picture::PcFont pageFont() {
    std::vector<uint8_t> bytes(kFontCapacity);
    const int length = daxoPageFont(bytes.data(), kFontCapacity);
    // A font larger than the buffer is cut short, and refused as one that ends too soon.
    bytes.resize(static_cast<size_t>(length < 0 ? 0 : std::min(length, kFontCapacity)));
    return picture::parsePcFont(bytes, "of the page");
}

} // namespace

// A full-screen program asks for its screen to go at its end, as the terminal is cleared for
// the shell: the page's screen is cleared when the program ends.
void clearTerminalAtProgramEnd() {
    if (runningFrontEnd != nullptr) {
        runningFrontEnd->clearAtEnd();
    }
}

bool setTerminalAdapter(const char* presetName) {
    AdapterConfig config;
    if (presetName == nullptr || !adapterPreset(presetName, config)) {
        return false;
    }
    chosenAdapter = presetName;
    return true;
}

// The program on the PC with `adapter` unless the page asks for another.
[[noreturn]] void runInBrowserWith(const char* moduleName, void (*call)(void* body), void* body,
                                   const char* adapter) {
    // Inside a running program's body: refused through its console.
    if (programRunning()) {
        refuseNestedRun();
    }
    char asked[32];
    const int askedLength = daxoPageAdapter(asked, sizeof asked);
    const std::string name = askedLength > 0 ? asked : adapter;
    AdapterConfig config;
    if (askedLength >= static_cast<int>(sizeof asked) || !adapterPreset(name, config)) {
        const std::string message = "unknown adapter '" + name + "' (" + adapterPresetNames() + ")";
        daxoPageFail(message.c_str());
        for (;;) {
            daxoPageHalt();
        }
    }
    static BrowserDisplay display(pageFont());
    static EmulatedPc pc(config);
    static BrowserFrontEnd frontEnd(display);
    pc.setInterruptLogging(false);
    runningPc = &pc;
    runningFrontEnd = &frontEnd;
    // The front end's finish keeps the page as the program left it and never returns.
    static ProgramRunner runner(pc, frontEnd);
    runner.run(moduleName, [call, body] { call(body); });
    for (;;) {
        daxoPageHalt();
    }
}

void runInBrowserCalling(const char* moduleName, void (*call)(void* body), void* body) {
    runInBrowserWith(moduleName, call, body, chosenAdapter.c_str());
}

void runInBrowser(const char* moduleName, void (*body)(), const char* adapter) {
    runInBrowserWith(
        moduleName, [](void* context) { (*static_cast<void (**)()>(context))(); }, &body, adapter);
}

} // namespace screentools

using namespace screentools;

extern "C" {

EMSCRIPTEN_KEEPALIVE char* daxoKeyBuffer() {
    return keyText;
}

// One keyboard event of the page, its strings in daxoKeyBuffer(): 1 when it is a PC key (the
// page then keeps it from the browser), 0 when the browser may have it.
EMSCRIPTEN_KEEPALIVE int daxoKey(int pressed, int modifiers) {
    if (runningPc == nullptr) {
        return 0;
    }
    keyText[sizeof keyText - 1] = 0;
    BrowserKeyEvent event;
    event.pressed = pressed != 0;
    event.key = keyText;
    const size_t codeAt = event.key.size() + 1;
    event.code = codeAt < sizeof keyText ? keyText + codeAt : "";
    event.shift = (modifiers & kShiftHeld) != 0;
    event.ctrl = (modifiers & kCtrlHeld) != 0;
    event.alt = (modifiers & kAltHeld) != 0;
    const std::optional<std::vector<KeyEvent>> keys = pcKeyEventsFor(event);
    if (!keys) {
        return 0;
    }
    for (const KeyEvent& key : *keys) {
        runningPc->pushKeyEvent(key);
    }
    return 1;
}

// The page's blink timer: blinking cells and the cursor shown (1) or not (0).
EMSCRIPTEN_KEEPALIVE void daxoBlink(int cellsVisible, int cursorVisible) {
    if (runningFrontEnd != nullptr) {
        runningFrontEnd->setBlinkPhase({cellsVisible != 0, cursorVisible != 0});
    }
}
}
