// The names of the terminfo database's entries, for the tests that compare every one with the
// library's reading.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The name of every compiled entry the library can find: the files and links under the
// one-letter folders of the directories TERMINFO_DIRS names and of the system's database, each
// name once.
inline std::set<std::string> terminfoDatabaseNames() {
    std::vector<std::string> directories;
    if (const char* list = std::getenv("TERMINFO_DIRS")) {
        std::istringstream members(list);
        for (std::string member; std::getline(members, member, ':');) {
            directories.push_back(member);
        }
    }
    directories.insert(directories.end(),
                       {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"});
    std::set<std::string> names;
    for (const std::string& directory : directories) {
        std::error_code error;
        for (const auto& letter : std::filesystem::directory_iterator(directory, error)) {
            if (!letter.is_directory() || letter.path().filename().string().size() != 1) {
                continue;
            }
            for (const auto& file : std::filesystem::directory_iterator(letter.path(), error)) {
                names.insert(file.path().filename().string());
            }
        }
    }
    return names;
}
