// Turns the bytes a terminal sends for key presses into PC key presses.
//
// The decoder is fed the bytes as they arrive together with the time (milliseconds on any steady
// clock; it never reads a clock itself) and answers the keys they complete. An Esc byte may
// start a sequence or be the Esc key itself; only time tells, so a lone Esc is answered once
// kEscapeTimeoutMs have passed without a following byte: the caller asks deadline() when it
// must next call expire(). Sequences the decoder does not know (mouse and focus reports, paste
// markers, unknown or malformed sequences) are swallowed whole and never become typed text.
//
// Terminals have no Break key: Ctrl+\ (byte 1Ch) stands for Ctrl+Break and is answered as the
// PC's Ctrl+Break press (scan code 0, character 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "key_event.h"

namespace screentools {

// One decoded key: the PC press (scan code and character as the BIOS buffers them, character 0
// for an extended key) and the modifiers the terminal reported with it, for the shift flags.
struct DecodedKey {
    KeyEvent press;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// One escape sequence a terminal sends for a key: the whole sequence (starting with Esc, in the
// CSI "Esc [", SS3 "Esc O" or Linux console "Esc [ [" form), the unmodified PC key and the
// modifiers the sequence itself stands for (rxvt's Esc [ 2 3 ~ is Shift+F1). The xterm
// modifier parameter (Esc [ 1 ; 5 D, Esc [ 1 5 ; 2 ~) and rxvt's modifier finals (^ Ctrl,
// $ Shift, @ Ctrl+Shift) are decoded for every entry, so a table lists unmodified forms only.
struct KeySequence {
    std::string bytes;
    KeyEvent press;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
// Later entries take precedence over earlier ones with the same bytes.
using KeySequenceTable = std::vector<KeySequence>;

// How long an Esc waits for the rest of a sequence.
constexpr int64_t kEscapeTimeoutMs = 35;

class KeyDecoder {
  public:
    explicit KeyDecoder(const KeySequenceTable& table);

    // Decodes `length` bytes that arrived at `nowMs`. A sequence left waiting past its deadline
    // is settled first, as expire() would.
    std::vector<DecodedKey> feed(const uint8_t* bytes, size_t length, int64_t nowMs);
    // Settles a sequence whose deadline has come: a lone Esc becomes the Esc key, Esc with one
    // printable character Alt+that key, anything else incomplete is dropped.
    std::vector<DecodedKey> expire(int64_t nowMs);
    // When expire() must next be called, or nothing while no sequence is waiting.
    std::optional<int64_t> deadline() const { return deadline_; }

  private:
    enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Mouse, Discard, Utf8 };

    void step(uint8_t byte, std::vector<DecodedKey>& keys);
    void stepGround(uint8_t byte, std::vector<DecodedKey>& keys);
    void stepEscape(uint8_t byte, std::vector<DecodedKey>& keys);
    void stepSequence(uint8_t byte, std::vector<DecodedKey>& keys);
    void stepUtf8(uint8_t byte, std::vector<DecodedKey>& keys);
    void finishSequence(std::vector<DecodedKey>& keys);
    std::optional<DecodedKey> decodeSequence() const;
    void settle(std::vector<DecodedKey>& keys);
    void restartEscape();
    void reset();

    std::unordered_map<std::string, KeySequence> sequences_;
    State state_ = State::Ground;
    std::string pending_;        // the sequence so far, from its Esc
    int mouseBytesLeft_ = 0;     // raw bytes of a mouse report still to swallow
    uint32_t utf8Character_ = 0; // bits of a UTF-8 character so far
    int utf8BytesLeft_ = 0;
    uint32_t utf8Minimum_ = 0; // the smallest character its length may encode
    std::optional<int64_t> deadline_;
};

} // namespace screentools
