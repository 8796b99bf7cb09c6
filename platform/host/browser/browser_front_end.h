// The front end in a web page: the screen drawn on the page's canvas (BrowserDisplay), the
// timer from the browser's clock, waits that sleep until a key or the countdown's end while the
// browser runs, the bell and the end shown on the page. Keys come from the page's keyboard
// events (browser_program.h).
#pragma once

#include <array>
#include <cstdint>

#include "browser_display.h"
#include "front_end.h"

namespace screentools {

class BrowserFrontEnd : public FrontEnd {
  public:
    explicit BrowserFrontEnd(BrowserDisplay& display);

    // Draws the screen as the PC holds it now, with the text mirror, where it changed.
    void show(EmulatedPc& pc);
    // The page's blink timer: the same screen in another phase.
    void setBlinkPhase(const picture::BlinkPhase& phase);

    // The screen goes blank when the program ends (a full-screen program's wish).
    void clearAtEnd() { clearAtEnd_ = true; }

    void poll(EmulatedPc& pc) override;
    void idle(EmulatedPc& pc) override;
    void startCountdown(EmulatedPc& pc, uint32_t ticks) override;
    bool countdownExpired(EmulatedPc& pc) override;
    void stopCountdown() override { countdownRunning_ = false; }
    void beep(EmulatedPc& pc) override;
    void standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) override;
    bool redirected() override { return false; }
    void present(EmulatedPc& pc) override { show(pc); }
    // Shows the last screen and the status, then sleeps for good: the page keeps the screen
    // (and its blink), and a new run starts a new instance of the program.
    void finish(EmulatedPc& pc, int status) override;

  private:
    double elapsedMs() const;
    void draw(const DirtyRect& rect);

    BrowserDisplay& display_;
    picture::BlinkPhase phase_;
    double startMs_;
    bool countdownRunning_ = false;
    bool clearAtEnd_ = false;
    double deadlineMs_ = 0;
    bool textShown_ = false;
};

} // namespace screentools
