/*
 * Picks the locale name out of the environment and judges a name's codeset by its text alone; the
 * two functions share no state, so one's result can simply be passed to the other.
 */
#include "locale_charset.h"

#include <cctype>
#include <cstdlib>

namespace screentools {

std::optional<bool> localeNameSaysUtf8(std::string_view name) {
    if (name == "C" || name == "POSIX") {
        return false;
    }
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view codeset = name.substr(dot + 1);
    // Without an "@", find() gives npos and the whole rest is kept.
    codeset = codeset.substr(0, codeset.find('@'));
    // Normalised as the C library normalises codesets: letters lowered, digits kept, the rest
    // dropped ("UTF-8" and "utf8" are one).
    std::string_view::size_type matched = 0;
    constexpr std::string_view kUtf8 = "utf8";
    for (const char c : codeset) {
        // isalnum() and tolower() are undefined for negative char values.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) == 0) {
            continue;
        }
        // The length test comes first, so kUtf8 is never indexed past its end: "utf8x" fails
        // there, "UTF-16" at its "1".
        if (matched == kUtf8.size() || static_cast<char>(std::tolower(u)) != kUtf8[matched]) {
            return false;
        }
        ++matched;
    }
    // A codeset that ends early, such as "utf" or an empty one, is not UTF-8.
    return matched == kUtf8.size();
}

const char* characterTypeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

} // namespace screentools
