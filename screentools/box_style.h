// Outline styles by name, as DrawBox and OpenWindow take them.
#pragma once

#include <stdint.h>

#include "integer_arguments.h"

namespace screentools {

class BoxStyle {
  public:
    // No outline, a single line, a double line, blanks (which erase an outline).
    static constexpr BoxStyle none() { return BoxStyle(0); }
    static constexpr BoxStyle single() { return BoxStyle(1); }
    static constexpr BoxStyle doubleLine() { return BoxStyle(2); }
    static constexpr BoxStyle blank() { return BoxStyle(3); }
    // One character all round, 33-255 (a plain char is taken as its code page 437 byte, '\xDB'
    // included); 0-32 would be another style or none, and is "Illegal function call".
    template <typename C, CharacterArguments<C> = 0> static constexpr BoxStyle character(C code) {
        const uint8_t byte = characterArgument(code, 1);
        if (byte < kFirstCharacter) {
            argumentIllegal(1);
        }
        return BoxStyle(byte);
    }

    // The style number DrawBox and OpenWindow take.
    constexpr int16_t number() const { return number_; }

    constexpr bool operator==(const BoxStyle& other) const { return number_ == other.number_; }
    constexpr bool operator!=(const BoxStyle& other) const { return number_ != other.number_; }

  private:
    static constexpr uint8_t kFirstCharacter = 33;
    constexpr explicit BoxStyle(int16_t number) : number_(number) {}
    int16_t number_;
};

} // namespace screentools
