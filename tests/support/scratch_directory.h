// A fresh temporary directory for one test, removed with all it holds at the end, made the
// current directory unless the test asks otherwise; and file helpers for what a program leaves
// in it. Each test runs in a process of its own, so changing the current directory is safe.
// The one helper of its kind for every suite.
#pragma once

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class ScratchDirectory {
  public:
    enum Place { kEnter, kStayOutside };

    explicit ScratchDirectory(Place place = kEnter) : entered_(place == kEnter) {
        char pattern[] = "/tmp/daxo-test-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot make a scratch directory");
        }
        path_ = pattern;
        if (entered_ && ::chdir(path_.c_str()) != 0) {
            throw std::runtime_error("cannot enter the scratch directory");
        }
    }
    ~ScratchDirectory() {
        if (entered_ && ::chdir("/tmp") != 0) {
            return;
        }
        removeTree(path_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

    // Names in the directory, "." and ".." left out.
    std::set<std::string> entries() const { return entriesOf(path_); }

    static std::set<std::string> entriesOf(const std::string& directory) {
        std::set<std::string> names;
        if (DIR* dir = ::opendir(directory.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    names.insert(name);
                }
            }
            ::closedir(dir);
        }
        return names;
    }

  private:
    static void removeTree(const std::string& path) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) {
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            ::chmod(path.c_str(), 0700);
            for (const std::string& name : entriesOf(path)) {
                removeTree(path + "/" + name);
            }
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

    std::string path_;
    bool entered_;
};

// The whole contents of a file, or "<missing>" when it cannot be read.
inline std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileContents(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}
