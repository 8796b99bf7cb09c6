/*
 * Plays timed keys to the program against a clock that moves only in advanceTo. When the program
 * idles, the clock jumps to the next key or the countdown's deadline, whichever comes first, and
 * the keys due are handed over; poll hands them over without moving time. Snapshots are kept
 * during those moves, and log stamps each event with the current tick.
 */
#include "scripted_front_end.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace screentools {

namespace {
const double kTickSeconds = static_cast<double>(kTickDivisor) / kTimerHz;
}

ScriptedFrontEnd::ScriptedFrontEnd(std::vector<TimedKeyEvent> keys) {
    addKeys(keys);
}

void ScriptedFrontEnd::addKeys(const std::vector<TimedKeyEvent>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    // Sorts only the keys not yet delivered, so nextKey_ stays right; the stable sort keeps keys
    // of one tick in the order they were added.
    std::stable_sort(
        keys_.begin() + static_cast<long>(nextKey_), keys_.end(),
        [](const TimedKeyEvent& a, const TimedKeyEvent& b) { return a.tick < b.tick; });
}

void ScriptedFrontEnd::setSnapshotTicks(std::vector<uint32_t> ticks) {
    std::sort(ticks.begin(), ticks.end());
    snapshotTicks_ = std::move(ticks);
    // Ticks already past are kept at the next advance, with the screen as it stands then.
    nextSnapshot_ = 0;
}

void ScriptedFrontEnd::log(const std::string& text) {
    trace_.push_back(std::to_string(now_) + " " + text);
}

void ScriptedFrontEnd::poll(EmulatedPc& pc) {
    while (nextKey_ < keys_.size() && keys_[nextKey_].tick <= now_) {
        pc.pushKeyEvent(keys_[nextKey_++].event);
    }
}

void ScriptedFrontEnd::advanceTo(EmulatedPc& pc, uint32_t tick) {
    while (nextSnapshot_ < snapshotTicks_.size() && snapshotTicks_[nextSnapshot_] <= tick) {
        // The screen does not change while the clock moves, so this is how it stands at that tick.
        snapshots_.emplace_back(snapshotTicks_[nextSnapshot_++], pc.textPage());
        snapshotCursors_.push_back({pc.cursorRow(), pc.cursorColumn(), pc.cursorShape()});
    }
    if (realtime_ && tick > now_) {
        std::this_thread::sleep_for(std::chrono::duration<double>((tick - now_) * kTickSeconds));
    }
    now_ = tick;
    pc.setTicks(now_);
}

void ScriptedFrontEnd::idle(EmulatedPc& pc) {
    poll(pc);
    if (pc.hasKeyEvent()) {
        return;
    }
    // An expired countdown returns without moving the clock, so that the caller can find it
    // through countdownExpired.
    if (countdownRunning_ && now_ >= deadline_) {
        return;
    }
    const bool haveKey = nextKey_ < keys_.size();
    // Nothing could end this wait, so it is cut off here.
    if (!haveKey && !countdownRunning_) {
        throw ScriptExhausted{now_};
    }
    // At tick 10 with a key at 30 and a deadline at 25, the clock goes to 25 and the key stays
    // queued.
    uint32_t next = haveKey ? keys_[nextKey_].tick : deadline_;
    if (countdownRunning_) {
        next = std::min(next, deadline_);
    }
    advanceTo(pc, std::max(next, now_));
    poll(pc);
}

void ScriptedFrontEnd::startCountdown(EmulatedPc& pc, uint32_t ticks) {
    (void)pc;
    countdownRunning_ = true;
    // Kept apart from the deadline so that the wait's end can log its length even after
    // stopCountdown.
    waitStart_ = now_;
    deadline_ = now_ + ticks;
}

bool ScriptedFrontEnd::countdownExpired(EmulatedPc& pc) {
    (void)pc;
    // With no countdown running this is true.
    return !countdownRunning_ || now_ >= deadline_;
}

void ScriptedFrontEnd::beep(EmulatedPc& pc) {
    (void)pc;
    ++beeps_;
    log("beep");
}

void ScriptedFrontEnd::standardOutput(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
    // Redirected output is collected and leaves the screen untouched.
    if (redirected_) {
        output_.append(reinterpret_cast<const char*>(bytes), length);
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        pc.teletype(bytes[i]);
    }
}

void ScriptedFrontEnd::note(EmulatedPc& pc, MachineNote note, uint16_t value) {
    (void)pc;
    static const char* const kEndings[] = {"timed out", "ended by key", "ended by F1"};
    switch (note) {
    case kNoteWaitStart:
        log("wait " + std::to_string(value) + " ticks");
        break;
    case kNoteWaitEnd:
        log(std::string("wait ") + (value < 3 ? kEndings[value] : "ended") + " after " +
            std::to_string(now_ - waitStart_) + " ticks");
        break;
    case kNoteTrapRunStart:
        log("F1 routine starts");
        break;
    case kNoteTrapRunEnd:
        log("F1 routine returns");
        break;
    }
}

void ScriptedFrontEnd::fileWritten(EmulatedPc& pc, const uint8_t* bytes, size_t length) {
    (void)pc;
    std::string hex;
    static const char* const kDigits = "0123456789ABCDEF";
    for (size_t i = 0; i < length; ++i) {
        hex += i ? " " : "";
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    log("file written: " + hex);
}

void ScriptedFrontEnd::finish(EmulatedPc& pc, int status) {
    // Moves no time, but keeps snapshots due by now, such as one for tick 0 when the clock never
    // advanced; later ones are not taken.
    advanceTo(pc, now_);
    finished_ = true;
    status_ = status;
    log("end, status " + std::to_string(status));
}

} // namespace screentools
