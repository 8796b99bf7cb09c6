/*
 * The constructor queries the disposition before changing it, and changed_ tells the destructor
 * whether there is anything to restore.
 */
#include "file_size_signal.h"

namespace screentools {

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    // SA_SIGINFO is tested first because sa_handler is not the member in use then.
    if (::sigaction(SIGXFSZ, nullptr, &previous_) != 0 || (previous_.sa_flags & SA_SIGINFO) != 0 ||
        previous_.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (changed_) {
        ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
}

} // namespace screentools
