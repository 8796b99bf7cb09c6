// The key names of key scripts come from one table (key_names.cpp): the lists of the simulator's
// guide and manual page name exactly the names it has and the patterns beside it, and every
// name they give is taken.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "key_names.h"

using namespace screentools;

namespace {

std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(DAXO_SOURCE_PATH) + "/" + relative);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The manual page's text without its formatting: macro lines give their arguments, \c joins
// the next line on, \- is a hyphen.
std::string manText(std::string source) {
    source = std::regex_replace(source, std::regex("\n\\.[A-Z]+ ?"), "\n");
    source = std::regex_replace(source, std::regex("\\\\c\n"), "");
    source = std::regex_replace(source, std::regex("\\\\-"), "-");
    return source;
}

// The names of the list that follows `start`, up to `end`: split at commas and "or", remarks
// in brackets dropped; a range F2-F12 and the patterns Ctrl+letter, Alt+letter and Alt+digit
// stand for every name they cover.
std::set<std::string> listedNames(std::string text, const std::string& start,
                                  const std::string& end) {
    const size_t from = text.find(start);
    const size_t to = text.find(end, from);
    if (from == std::string::npos || to == std::string::npos) {
        return {};
    }
    std::string list = text.substr(from + start.size(), to - from - start.size());
    list = std::regex_replace(list, std::regex("\\([^)]*\\)"), "");
    list = std::regex_replace(list, std::regex("\\s+or\\s+"), ",");
    std::set<std::string> names;
    std::string name;
    for (char c : list + ",") {
        if (c == ',') {
            if (!name.empty()) {
                names.insert(lower(name));
            }
            name.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    std::set<std::string> expanded;
    for (const std::string& listed : names) {
        if (listed == "f2-f12") {
            for (int n = 2; n <= 12; ++n) {
                expanded.insert("f" + std::to_string(n));
            }
        } else if (listed == "ctrl+letter" || listed == "alt+letter") {
            for (char c = 'a'; c <= 'z'; ++c) {
                expanded.insert(listed.substr(0, listed.find('+') + 1) + c);
            }
        } else if (listed == "alt+digit") {
            for (char c = '0'; c <= '9'; ++c) {
                expanded.insert(std::string("alt+") + c);
            }
        } else {
            expanded.insert(listed);
        }
    }
    return expanded;
}

TEST(KeyNames, TheSimulatorsGuideAndManualListTheTablesNamesAndEveryNameTheyListIsTaken) {
    const struct {
        const char* label;
        std::set<std::string> names;
    } documents[] = {
        {"docs/simulator.md",
         listedNames(fileText("docs/simulator.md"),
                     "presses and releases that key at the current time:", ". Names are")},
        {"man/pcsim.1",
         listedNames(manText(fileText("man/pcsim.1")),
                     "presses and releases that key at the current time:", "(names are")},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.label);
        ASSERT_FALSE(document.names.empty()) << "no key list found";
        for (const std::string& name : keyNames()) {
            EXPECT_EQ(document.names.count(lower(name)), 1u) << name << " is not listed";
        }
        for (const std::string& name : document.names) {
            KeyEvent press{};
            EXPECT_TRUE(keyEventForName(name, press)) << name << " is listed but not taken";
        }
    }
}

} // namespace
