// Writing the display configuration file from a process of its own, for tests that need another
// user, another pid or mount namespace, or a process to kill.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace screentools {

// What a child's run showed: its exit status (128 + n after signal n) and its redirected
// standard output (the fatal-error report, if any).
struct ChildRun {
    int status = -1;
    std::string output;
};

// Writes the values through the console as the intro does (writeDisplayConfig, then the
// program's end), standard output redirected; the run's exit status. In the calling process.
int writeConfigHere(int16_t foreground, int16_t background, std::string* output = nullptr);

// Runs writeConfigHere in a child process after `setUp` (run in the child; false ends it with
// status 99 before anything is written) and waits for it.
ChildRun writeConfigInChild(int16_t foreground, int16_t background,
                            const std::function<bool()>& setUp = {});

// Starts writeConfigHere in a child process and returns its pid, without waiting.
pid_t startConfigWriter(int16_t foreground, int16_t background);
// Waits for a child; its exit status, or 128 + n after signal n.
int waitForChild(pid_t child);

// In a child: gives up root for `uid` (group the same number, no supplementary groups).
bool becomeUser(uid_t uid);

} // namespace screentools
