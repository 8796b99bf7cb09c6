// The stack a program on the host needs, and the check of the process's limit against it: a
// limit too low for it would crash the program at start-up (reading a terminfo description
// alone takes about 100 KiB), so it either goes up to what is needed or the program ends at once
// with a message.
#pragma once

#include <sys/resource.h>

namespace screentools {

// What a run in the terminal needs: about twice the most it has been measured to use (136 KiB).
const rlim_t kStackNeeded = 256 * 1024;

// Lets the stack grow to `needed` bytes: a lower soft limit is raised as far as the hard limit
// allows. False when the hard limit is too low; `limit` then holds it.
bool ensureStackLimit(rlim_t needed, rlim_t& limit);

// ensureStackLimit for as long as the object lives; the soft limit that the process had is put
// back when it goes, so that a run leaves the process's limits as it found them.
class StackLimitRaised {
  public:
    explicit StackLimitRaised(rlim_t needed);
    ~StackLimitRaised();
    StackLimitRaised(const StackLimitRaised&) = delete;
    StackLimitRaised& operator=(const StackLimitRaised&) = delete;

    bool enough() const { return enough_; }
    // The limit now, or the hard limit that stood in the way.
    rlim_t limit() const { return limit_; }

  private:
    rlimit previous_;
    bool known_;
    rlim_t limit_ = 0; // before enough_, which sets it
    bool enough_;
};

} // namespace screentools
