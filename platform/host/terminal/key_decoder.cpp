#include "key_decoder.h"

#include "cp437.h"
#include "key_names.h"

namespace screentools {

namespace {

const uint8_t kEsc = kCharEsc;
// Longer sequences are swallowed up to their final byte without being kept.
const size_t kMaxSequenceLength = 32;

const KeyEvent kEscKey = {1, kScanEsc, kCharEsc};
const KeyEvent kEnterKey = {1, kScanEnter, kCharEnter};
const KeyEvent kBackspaceKey = {1, kScanBackspace, kCharBackspace};
const KeyEvent kTabKey = {1, kScanTab, kCharTab};

DecodedKey decoded(KeyEvent press, bool shift = false, bool ctrl = false, bool alt = false) {
    return {press, shift, ctrl, alt};
}

DecodedKey modifiedKey(const KeySequence& entry, bool shift, bool ctrl, bool alt) {
    shift = shift || entry.shift;
    ctrl = ctrl || entry.ctrl;
    alt = alt || entry.alt;
    return decoded(keyWithModifiers(entry.press, shift, ctrl, alt), shift, ctrl, alt);
}

// A single byte outside any sequence.
std::optional<DecodedKey> keyForByte(uint8_t byte) {
    switch (byte) {
    case 0x0D:
    case 0x0A:
        return decoded(kEnterKey);
    case 0x08:
    case 0x7F:
        return decoded(kBackspaceKey);
    case 0x09:
        return decoded(kTabKey);
    case 0x1C: { // Ctrl+\ stands for Ctrl+Break
        KeyEvent press;
        keyEventForName("ctrl+break", press);
        return decoded(press, false, true);
    }
    case 0x00: // Ctrl+Space or Ctrl+@: the PC's Ctrl+2
        return decoded({1, 0x03, 0}, false, true);
    case 0x1D: // Ctrl+]
        return decoded({1, 0x1B, 0x1D}, false, true);
    case 0x1E: // Ctrl+^: the PC's Ctrl+6
        return decoded({1, 0x07, 0x1E}, false, true);
    case 0x1F: // Ctrl+_: the PC's Ctrl+-
        return decoded({1, 0x0C, 0x1F}, false, true);
    default:
        break;
    }
    KeyEvent press;
    if (byte >= 0x80 || !keyEventForCharacter(byte, press)) {
        return std::nullopt;
    }
    return decoded(press, false, byte < 0x20);
}

bool isFinalByte(uint8_t byte) {
    // '$' is an intermediate in the standard grammar, but rxvt ends Shift+key sequences with it.
    return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}
bool isParameterByte(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F && byte != '$';
}

// Parameters of the form digits separated by ';' (each at most 4 digits); false otherwise.
bool parseParameters(const std::string& text, std::vector<int>& parameters) {
    parameters.clear();
    int value = 0;
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > 4) {
                return false;
            }
            value = value * 10 + (c - '0');
        } else if (c == ';') {
            if (digits == 0) {
                return false;
            }
            parameters.push_back(value);
            value = 0;
            digits = 0;
        } else {
            return false;
        }
    }
    if (digits == 0) {
        return text.empty(); // no parameters at all, or an empty one after ';'
    }
    parameters.push_back(value);
    return true;
}

// The xterm modifier parameter: 1 + Shift*1 + Alt*2 + Ctrl*4 (+ Meta*8, taken as Alt).
bool parseModifier(int parameter, bool& shift, bool& ctrl, bool& alt) {
    if (parameter < 1 || parameter > 16) {
        return false;
    }
    const int bits = parameter - 1;
    shift = (bits & 1) != 0;
    alt = (bits & 2) != 0 || (bits & 8) != 0;
    ctrl = (bits & 4) != 0;
    return true;
}

} // namespace

KeyDecoder::KeyDecoder(const KeySequenceTable& table) {
    for (const KeySequence& entry : table) {
        sequences_[entry.bytes] = entry;
    }
}

std::vector<DecodedKey> KeyDecoder::feed(const uint8_t* bytes, size_t length, int64_t nowMs) {
    std::vector<DecodedKey> keys;
    if (deadline_ && nowMs >= *deadline_) {
        settle(keys);
    }
    for (size_t i = 0; i < length; ++i) {
        step(bytes[i], keys);
    }
    if (state_ == State::Ground) {
        deadline_.reset();
    } else if (length > 0 || !deadline_) {
        deadline_ = nowMs + kEscapeTimeoutMs;
    }
    return keys;
}

std::vector<DecodedKey> KeyDecoder::expire(int64_t nowMs) {
    std::vector<DecodedKey> keys;
    if (deadline_ && nowMs >= *deadline_) {
        settle(keys);
    }
    return keys;
}

void KeyDecoder::settle(std::vector<DecodedKey>& keys) {
    if (state_ == State::Escape) {
        keys.push_back(decoded(kEscKey));
    } else if ((state_ == State::Csi || state_ == State::Ss3) && pending_.size() == 2) {
        // Esc [ and Esc O that went no further were Alt+[ and Alt+O.
        const uint8_t character = static_cast<uint8_t>(pending_[1]);
        keys.push_back(decoded(altKeyForCharacter(character), false, false, true));
    }
    reset();
}

void KeyDecoder::reset() {
    state_ = State::Ground;
    pending_.clear();
    mouseBytesLeft_ = 0;
    utf8BytesLeft_ = 0;
    deadline_.reset();
}

void KeyDecoder::restartEscape() {
    reset();
    state_ = State::Escape;
    pending_.push_back(static_cast<char>(kEsc));
}

void KeyDecoder::step(uint8_t byte, std::vector<DecodedKey>& keys) {
    switch (state_) {
    case State::Ground:
        stepGround(byte, keys);
        break;
    case State::Escape:
        stepEscape(byte, keys);
        break;
    case State::Utf8:
        stepUtf8(byte, keys);
        break;
    case State::Mouse:
        // The X10 mouse report's three raw bytes may take any value.
        if (--mouseBytesLeft_ == 0) {
            reset();
        }
        break;
    default:
        stepSequence(byte, keys);
        break;
    }
}

void KeyDecoder::stepGround(uint8_t byte, std::vector<DecodedKey>& keys) {
    if (byte == kEsc) {
        restartEscape();
        return;
    }
    if (byte < 0x80) {
        if (std::optional<DecodedKey> key = keyForByte(byte)) {
            keys.push_back(*key);
        }
        return;
    }
    // The lead byte of a UTF-8 character; stray continuation bytes and bytes that never lead
    // are dropped.
    if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Character_ = byte & 0x1F;
        utf8BytesLeft_ = 1;
        utf8Minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Character_ = byte & 0x0F;
        utf8BytesLeft_ = 2;
        utf8Minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Character_ = byte & 0x07;
        utf8BytesLeft_ = 3;
        utf8Minimum_ = 0x10000;
    } else {
        return;
    }
    state_ = State::Utf8;
}

void KeyDecoder::stepUtf8(uint8_t byte, std::vector<DecodedKey>& keys) {
    if ((byte & 0xC0) != 0x80) {
        // The character was cut short: drop it and take the byte afresh.
        reset();
        stepGround(byte, keys);
        return;
    }
    utf8Character_ = (utf8Character_ << 6) | (byte & 0x3F);
    if (--utf8BytesLeft_ > 0) {
        return;
    }
    const char32_t character = utf8Character_;
    reset();
    const bool valid = character >= utf8Minimum_ && character <= 0x10FFFF &&
                       !(character >= 0xD800 && character <= 0xDFFF);
    const int code = valid ? unicodeToCp437(character) : -1;
    if (code < 0) {
        return; // code page 437 has no such character
    }
    // A character typed on the PC by its code (Alt+number on the keypad): no scan code.
    keys.push_back(decoded({1, 0, static_cast<uint8_t>(code)}));
}

void KeyDecoder::stepEscape(uint8_t byte, std::vector<DecodedKey>& keys) {
    if (byte == '[') {
        state_ = State::Csi;
        pending_.push_back('[');
        return;
    }
    if (byte == 'O') {
        state_ = State::Ss3;
        pending_.push_back('O');
        return;
    }
    reset();
    // Esc before a character is how terminals send Alt (meta) with it.
    if (byte >= 0x20 && byte < 0x7F) {
        keys.push_back(decoded(altKeyForCharacter(byte), false, false, true));
        return;
    }
    switch (byte) {
    case 0x0D:
        keys.push_back(
            decoded(keyWithModifiers(kEnterKey, false, false, true), false, false, true));
        return;
    case 0x08:
    case 0x7F:
        keys.push_back(
            decoded(keyWithModifiers(kBackspaceKey, false, false, true), false, false, true));
        return;
    case 0x09:
        keys.push_back(decoded(keyWithModifiers(kTabKey, false, false, true), false, false, true));
        return;
    default:
        break;
    }
    // Esc before Esc, another control byte or a non-ASCII byte: the Esc key, then that byte.
    keys.push_back(decoded(kEscKey));
    stepGround(byte, keys);
}

void KeyDecoder::stepSequence(uint8_t byte, std::vector<DecodedKey>& keys) {
    if (byte == kEsc) {
        // A new sequence starts: the cut-short one is dropped.
        restartEscape();
        return;
    }
    if (state_ == State::Csi && pending_.size() == 2) {
        if (byte == '[') {
            state_ = State::LinuxFunction;
            pending_.push_back('[');
            return;
        }
        if (byte == 'M') {
            state_ = State::Mouse;
            mouseBytesLeft_ = 3;
            return;
        }
    }
    if (isFinalByte(byte)) {
        if (state_ == State::Discard) {
            reset();
            return;
        }
        pending_.push_back(static_cast<char>(byte));
        finishSequence(keys);
        return;
    }
    if (isParameterByte(byte) && state_ != State::LinuxFunction) {
        if (state_ == State::Discard) {
            return;
        }
        if (pending_.size() >= kMaxSequenceLength) {
            state_ = State::Discard;
            pending_.clear();
            return;
        }
        pending_.push_back(static_cast<char>(byte));
        return;
    }
    // A control or non-ASCII byte inside a sequence: the whole sequence is malformed and is
    // swallowed up to its final byte (or its deadline).
    state_ = State::Discard;
    pending_.clear();
}

void KeyDecoder::finishSequence(std::vector<DecodedKey>& keys) {
    if (std::optional<DecodedKey> key = decodeSequence()) {
        keys.push_back(*key);
    }
    reset();
}

std::optional<DecodedKey> KeyDecoder::decodeSequence() const {
    if (auto exact = sequences_.find(pending_); exact != sequences_.end()) {
        return modifiedKey(exact->second, false, false, false);
    }
    if (state_ == State::LinuxFunction) {
        return std::nullopt;
    }
    // pending_ is Esc, '[' or 'O', parameters, final byte.
    const char introducer = pending_[1];
    const char final = pending_.back();
    std::vector<int> parameters;
    if (!parseParameters(pending_.substr(2, pending_.size() - 3), parameters)) {
        return std::nullopt;
    }
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    auto lookUp = [&](const std::string& bytes) -> std::optional<DecodedKey> {
        if (auto base = sequences_.find(bytes); base != sequences_.end()) {
            return modifiedKey(base->second, shift, ctrl, alt);
        }
        return std::nullopt;
    };
    if (introducer == '[' && (final == '~' || final == '^' || final == '$' || final == '@')) {
        // Esc [ key ~, Esc [ key ; modifier ~, and rxvt's Esc [ key ^ / $ / @.
        if (parameters.empty() || parameters.size() > 2) {
            return std::nullopt;
        }
        if (parameters.size() == 2 && !parseModifier(parameters[1], shift, ctrl, alt)) {
            return std::nullopt;
        }
        shift = shift || final == '$' || final == '@';
        ctrl = ctrl || final == '^' || final == '@';
        return lookUp("\x1b[" + std::to_string(parameters[0]) + "~");
    }
    // Esc [ 1 ; modifier X, and Esc O modifier X or Esc O 1 ; modifier X: the unmodified key
    // may be known in either form.
    int modifier = 0;
    if (parameters.size() == 2 && parameters[0] == 1) {
        modifier = parameters[1];
    } else if (parameters.size() == 1 && introducer == 'O') {
        modifier = parameters[0];
    } else {
        return std::nullopt;
    }
    if (!parseModifier(modifier, shift, ctrl, alt)) {
        return std::nullopt;
    }
    const std::string ending(1, final);
    if (std::optional<DecodedKey> key = lookUp(std::string("\x1b") + introducer + ending)) {
        return key;
    }
    return lookUp(std::string("\x1b") + (introducer == '[' ? 'O' : '[') + ending);
}

} // namespace screentools
