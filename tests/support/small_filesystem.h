// A tmpfs of its own at a fresh mount point, unmounted whatever happens; and the ways to fill it.
// Mounting needs root.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "scratch_directory.h"

class SmallFilesystem {
  public:
    explicit SmallFilesystem(const char* options) {
        mounted_ = ::mount("tmpfs", path().c_str(), "tmpfs", 0, options) == 0;
    }
    // Unmounted before the mount point goes with its scratch directory.
    ~SmallFilesystem() {
        if (::chdir("/tmp") != 0) {
            return;
        }
        if (mounted_) {
            ::umount2(path().c_str(), MNT_DETACH);
        }
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return mountPoint_.path(); }
    bool makeReadOnly() {
        return ::mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills the free space of the current directory's file system with the file `name`.
    static void fillSpace(const char* name) {
        FILE* filler = std::fopen(name, "wb");
        if (filler == nullptr) {
            return;
        }
        const std::string block(512, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    // Takes every free inode of the current directory's file system with empty files.
    static void fillInodes() {
        for (int i = 0; i < 100000; ++i) {
            FILE* file = std::fopen(("inode" + std::to_string(i)).c_str(), "wb");
            if (file == nullptr) {
                return;
            }
            std::fclose(file);
        }
    }

  private:
    ScratchDirectory mountPoint_{ScratchDirectory::kStayOutside};
    bool mounted_ = false;
};
