// Integer arguments of any type for the routines that take 16-bit integers. The console's and the
// toolkit's routines take int16_t (the toolkit's by const reference); a caller's int variable
// would reach them through an implicit narrowing that -Wconversion rightly reports. Their headers
// therefore add overloads for other integer types, which narrow each argument here: a value
// outside -32768..32767 ends the program with "Overflow" instead of being cut silently.
#pragma once

#include <stdint.h>

namespace screentools {

// The fatal-error group of an argument that does not fit in 16 bits; the step is the argument's
// position in the call, counted from 1.
const uint16_t kLocationArguments = 0x0020;

// What is wrong with an argument: it does not fit in 16 bits, or it is outside the range a
// character code or count allows.
enum ArgumentFault : uint8_t { kArgumentOverflow, kArgumentIllegal };

// The routine that reports a faulty argument and ends the program; the console installs its
// fatal-error report at its start. It must not return.
typedef void (*ArgumentFaultRoutine)(ArgumentFault fault, uint16_t position);
void setArgumentFaultRoutine(ArgumentFaultRoutine routine);

// Ends the program through that routine: "Overflow" or "Illegal function call" at
// kLocationArguments:position. Before the console has started, the program ends with status 1.
[[noreturn]] void argumentOverflow(uint16_t position);
[[noreturn]] void argumentIllegal(uint16_t position);

namespace integer_arguments {

template <typename T> struct IsInteger { static const bool value = false; };
template <> struct IsInteger<signed char> { static const bool value = true; };
template <> struct IsInteger<unsigned char> { static const bool value = true; };
template <> struct IsInteger<short> { static const bool value = true; };
template <> struct IsInteger<unsigned short> { static const bool value = true; };
template <> struct IsInteger<int> { static const bool value = true; };
template <> struct IsInteger<unsigned int> { static const bool value = true; };
template <> struct IsInteger<long> { static const bool value = true; };
template <> struct IsInteger<unsigned long> { static const bool value = true; };
template <> struct IsInteger<long long> { static const bool value = true; };
template <> struct IsInteger<unsigned long long> { static const bool value = true; };

template <typename... T> struct AllIntegers { static const bool value = true; };
template <typename First, typename... Rest> struct AllIntegers<First, Rest...> {
    static const bool value = IsInteger<First>::value && AllIntegers<Rest...>::value;
};

// A character code may also be a plain char: a literal such as '-' or '\xC4' is its byte.
template <typename T> struct IsCharacter { static const bool value = IsInteger<T>::value; };
template <> struct IsCharacter<char> { static const bool value = true; };

template <typename... T> struct AllCharacters { static const bool value = true; };
template <typename First, typename... Rest> struct AllCharacters<First, Rest...> {
    static const bool value = IsCharacter<First>::value && AllCharacters<Rest...>::value;
};

template <bool Condition> struct EnableIf {};
template <> struct EnableIf<true> { typedef int type; };

} // namespace integer_arguments

// A template parameter `IntegerArguments<A, B, ...> = 0` admits an overload only when every one
// of those types is an integer type (bool, plain char and enumerations left out). The
// overloads never take the place of the routines themselves: for int16_t arguments the routine
// is the better match, or the equal one that a non-template wins.
template <typename... T>
using IntegerArguments =
    typename integer_arguments::EnableIf<integer_arguments::AllIntegers<T...>::value>::type;

// `CharacterArguments<C> = 0` admits an integer type or plain char, for a character code. A
// routine that takes a character code and a count admits the char there, so that the count
// beside it is checked as any int is: printRepeated('-', 300, false) draws 300, and
// byteStringRepeat('x', -1) is "Illegal function call" rather than 255 copies.
template <typename... T>
using CharacterArguments =
    typename integer_arguments::EnableIf<integer_arguments::AllCharacters<T...>::value>::type;

// `value` as the 16-bit integer it stands for; "Overflow" when it has none. These and the
// overloads are always inlined, so that a constant argument costs no check and no call (the
// DOS build is small).
template <typename T>
[[gnu::always_inline]] inline constexpr int16_t narrowArgument(const T& value, uint16_t position) {
    if constexpr (static_cast<T>(-1) < static_cast<T>(0)) {
        if constexpr (sizeof(T) > sizeof(int16_t)) {
            if (value < static_cast<T>(-32768) || value > static_cast<T>(32767)) {
                argumentOverflow(position);
            }
        }
    } else if constexpr (sizeof(T) >= sizeof(int16_t)) {
        if (value > static_cast<T>(32767)) {
            argumentOverflow(position);
        }
    }
    return static_cast<int16_t>(value);
}

// `value` as a byte, for a character code or a byte count: a value outside 0-255 is
// "Illegal function call", as for a character code above 255 in a text built for printing.
template <typename T>
[[gnu::always_inline]] inline constexpr uint8_t byteArgument(const T& value, uint16_t position) {
    if constexpr (static_cast<T>(-1) < static_cast<T>(0)) {
        if (value < static_cast<T>(0)) {
            argumentIllegal(position);
        }
    }
    if constexpr (sizeof(T) > sizeof(uint8_t)) {
        if (value > static_cast<T>(255)) {
            argumentIllegal(position);
        }
    }
    return static_cast<uint8_t>(value);
}

// A character code: a plain char is its byte (code page 437), any other integer type as for
// byteArgument.
template <typename T>
[[gnu::always_inline]] inline constexpr uint8_t characterArgument(const T& value,
                                                                  uint16_t position) {
    return byteArgument(value, position);
}
template <>
[[gnu::always_inline]] inline constexpr uint8_t characterArgument(const char& value, uint16_t) {
    return static_cast<uint8_t>(value);
}

// `value` as a repeat count: a 16-bit integer ("Overflow" beyond), and a negative one is
// "Illegal function call".
template <typename T>
[[gnu::always_inline]] inline constexpr uint16_t countArgument(const T& value, uint16_t position) {
    const int16_t count = narrowArgument(value, position);
    if (count < 0) {
        argumentIllegal(position);
    }
    return static_cast<uint16_t>(count);
}

} // namespace screentools
