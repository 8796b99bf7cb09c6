// Whether the terminal takes UTF-8, from the locale the environment names: the name answers
// wherever it has a codeset, in any spelling the C library accepts, and the variables count
// in the order the C library reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "locale_charset.h"
#include "support/environment_kept.h"
#include "terminal_capabilities.h"

using namespace screentools;

TEST(LocaleCharset, TheNameSaysWhereItHasACodeset) {
    const struct {
        const char* name;
        std::optional<bool> utf8;
    } cases[] = {
        {"C.UTF-8", true},          {"C.utf8", true},
        {"en_GB.UTF-8", true},      {"de_DE.utf-8@euro", true},
        {"sr_RS.UTF8@latin", true}, {"C", false},
        {"POSIX", false},           {"en_US.ISO-8859-1", false},
        {"ja_JP.eucJP", false},     {"xx.UTF-16", false},
        {"xx.UTF", false},          {"xx.", false},
        {"en_US", std::nullopt},    {"fr_FR@euro", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeNameSaysUtf8(c.name), c.utf8) << c.name;
    }
}

TEST(LocaleCharset, FirstSetVariableDecides) {
    const EnvironmentKept kept({"LC_ALL", "LC_CTYPE", "LANG"});
    const struct {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {"C", "C.UTF-8", "C.UTF-8", false},
        {"", "C.UTF-8", "C", true},
        {nullptr, nullptr, "en_GB.UTF-8", true},
        {nullptr, "", "C", false},
        {nullptr, nullptr, nullptr, false},
        // A name without a codeset that this system has no locale for: ASCII.
        {nullptr, nullptr, "zz_ZZ", false},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.ctype, c.lang};
        const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        EXPECT_EQ(localeTakesUtf8(), c.utf8)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}
