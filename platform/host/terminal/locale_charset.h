// Which character set the terminal takes, from the locale the environment names: the name
// itself answers for nearly every locale in use ("en_GB.UTF-8", "C.utf8", "C", "POSIX"), so
// that no locale has to be loaded at start-up; only a name without a character set
// ("de_DE", "fr_FR@euro") is looked up.
#pragma once

#include <optional>
#include <string_view>

namespace screentools {

// What a locale's name says of its character set: true for a UTF-8 codeset (the part after
// "." and before "@", compared as the C library does, without case or punctuation: "UTF-8",
// "utf8"), false for any other codeset and for "C" and "POSIX" (ASCII), nothing when the name
// has no codeset.
std::optional<bool> localeNameSaysUtf8(std::string_view name);

// The name that decides the character type locale: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty, else "C".
const char* characterTypeLocaleName();

} // namespace screentools
