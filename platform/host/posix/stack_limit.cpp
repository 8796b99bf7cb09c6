#include "stack_limit.h"

namespace screentools {

bool ensureStackLimit(rlim_t needed, rlim_t& limit) {
    rlimit current;
    if (::getrlimit(RLIMIT_STACK, &current) != 0) {
        return true; // cannot be asked: nothing to go by
    }
    limit = current.rlim_cur;
    if (current.rlim_cur == RLIM_INFINITY || current.rlim_cur >= needed) {
        return true;
    }
    // The kernel checks the limit as the stack grows, so raising it now is enough.
    if (current.rlim_max == RLIM_INFINITY || current.rlim_max >= needed) {
        current.rlim_cur = needed;
        if (::setrlimit(RLIMIT_STACK, &current) == 0) {
            limit = needed;
            return true;
        }
    }
    limit = current.rlim_max;
    return false;
}

StackLimitRaised::StackLimitRaised(rlim_t needed)
    : known_(::getrlimit(RLIMIT_STACK, &previous_) == 0),
      enough_(ensureStackLimit(needed, limit_)) {}

StackLimitRaised::~StackLimitRaised() {
    rlimit now;
    if (known_ && ::getrlimit(RLIMIT_STACK, &now) == 0 && now.rlim_cur != previous_.rlim_cur) {
        ::setrlimit(RLIMIT_STACK, &previous_);
    }
}

} // namespace screentools
