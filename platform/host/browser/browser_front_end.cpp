/*
 * Connects the emulated PC to the page: show sends changed pixels and text, poll sets the PC's
 * tick count from the browser's clock, and idle shows the screen before it waits for a key or the
 * countdown. Times are milliseconds since the front end was built.
 */
#include "browser_front_end.h"

#include <cmath>
#include <emscripten.h>

#include "page_imports.h"
#include "screen_text.h"

namespace screentools {

namespace {
// About 54.9 ms a tick.
const double kMsPerTick = static_cast<double>(kTickDivisor) * 1000.0 / kTimerHz;
const int kWaitForKeyOnly = -1;
const uint8_t kNormalAttribute = 0x07;

picture::TextScreen screenOf(const EmulatedPc& pc) {
    picture::TextScreen screen;
    screen.page = pc.textPage();
    screen.monochrome = pc.monochrome();
    screen.cursorRow = pc.cursorRow();
    screen.cursorColumn = pc.cursorColumn();
    screen.cursorShape = pc.cursorShape();
    return screen;
}
} // namespace

BrowserFrontEnd::BrowserFrontEnd(BrowserDisplay& display)
    : display_(display), startMs_(emscripten_get_now()) {}

double BrowserFrontEnd::elapsedMs() const {
    return emscripten_get_now() - startMs_;
}

void BrowserFrontEnd::draw(const DirtyRect& rect) {
    if (!rect.empty()) {
        daxoPageDraw(rect.x, rect.y, rect.width, rect.height, display_.rgba());
    }
}

// Ends by telling the page whether a blink timer is needed, which depends on the screen just
// drawn.
void BrowserFrontEnd::show(EmulatedPc& pc) {
    const picture::TextScreen screen = screenOf(pc);
    // The text mirror follows the cells: only where they changed since the display last drew.
    const bool textChanged = !textShown_ || screen.page != display_.shown().page;
    // This replaces what shown() returns, so textChanged has to be worked out first.
    draw(display_.update(screen, phase_));
    if (textChanged) {
        textShown_ = true;
        daxoPageText(screenText(screen.page, false).c_str());
    }
    daxoPageBlinking(display_.anythingBlinks() ? 1 : 0);
}

void BrowserFrontEnd::setBlinkPhase(const picture::BlinkPhase& phase) {
    // Kept so that a later show draws in the same phase.
    phase_ = phase;
    draw(display_.setPhase(phase));
}

void BrowserFrontEnd::poll(EmulatedPc& pc) {
    // Keys are queued by the page as they come; only the clock needs bringing up to date.
    pc.setTicks(static_cast<uint32_t>(elapsedMs() / kMsPerTick));
}

void BrowserFrontEnd::idle(EmulatedPc& pc) {
    show(pc);
    int wait = kWaitForKeyOnly;
    if (countdownRunning_) {
        const double left = deadlineMs_ - elapsedMs();
        if (left <= 0) {
            return;
        }
        // Rounded up so that the wait does not fall short of the deadline: 10.2 ms left asks for
        // 11.
        wait = static_cast<int>(std::ceil(left));
    }
    // With a key already queued there is nothing to wait for.
    if (!pc.hasKeyEvent()) {
        daxoPageWait(wait);
    }
    poll(pc);
}

void BrowserFrontEnd::startCountdown(EmulatedPc& pc, uint32_t ticks) {
    (void)pc;
    countdownRunning_ = true;
    // 18 ticks come to about 989 ms from now.
    deadlineMs_ = elapsedMs() + ticks * kMsPerTick;
}

// With no countdown running the answer is true, also after stopCountdown.
bool BrowserFrontEnd::countdownExpired(EmulatedPc& pc) {
    (void)pc;
    return !countdownRunning_ || elapsedMs() >= deadlineMs_;
}

void BrowserFrontEnd::beep(EmulatedPc& pc) {
    (void)pc;
    daxoPageBeep();
}

// Standard output has no separate place on the page, so its bytes go to the PC's screen.
void BrowserFrontEnd::standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        pc.teletype(bytes[i]);
    }
}

void BrowserFrontEnd::finish(EmulatedPc& pc, int status) {
    // Clearing comes before the last show, so the page keeps the blank screen with the cursor at
    // the top left.
    if (clearAtEnd_) {
        pc.fillScreen(' ', kNormalAttribute);
        pc.pokeWord(kBiosDataSegment, kBiosCursorPos, 0);
    }
    show(pc);
    daxoPageEnd(status);
    for (;;) {
        daxoPageHalt();
    }
}

} // namespace screentools
