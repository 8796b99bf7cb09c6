// A write past the process's file-size limit makes the kernel send SIGXFSZ, whose default action
// ends the process; the output file wants the write to fail instead (EFBIG, reported as a full
// disk). While a FileSizeSignalIgnored lives, a default disposition of SIGXFSZ is set to ignored;
// it is put back when the object goes, so the process keeps the disposition it had. A handler
// of the program's own (the ending signals') already tells that case apart and is left alone.
#pragma once

#include <signal.h>

namespace screentools {

class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    bool changed_ = false;
    struct sigaction previous_;
};

} // namespace screentools
