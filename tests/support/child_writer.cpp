/*
 * Writes the display configuration on an emulated console, either in the calling process or in a
 * forked child whose exit status carries the result. A run that did not end as a program gives -1,
 * which a child reports as status 70. writeConfigInChild also brings the captured output back
 * through a pipe, while startConfigWriter leaves the waiting to its caller.
 */
#include "child_writer.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console_fixture.h"
#include "intro.h"
#include "textconsole.h"

namespace screentools {

namespace {
const int kSetUpFailed = 99;
}

int writeConfigHere(int16_t foreground, int16_t background, std::string* output) {
    EmulatedConsole console;
    console.frontEnd.setRedirected(true);
    const ProgramOutcome result = console.run([foreground, background] {
        daxo::writeDisplayConfig(foreground, background, 0);
        programEnd();
    });
    if (output != nullptr) {
        *output = console.frontEnd.capturedOutput();
    }
    return result.ended ? result.status : -1;
}

int waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    // A child killed by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

ChildRun writeConfigInChild(int16_t foreground, int16_t background,
                            const std::function<bool()>& setUp) {
    ChildRun run;
    int channel[2];
    if (::pipe(channel) != 0) {
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (setUp && !setUp()) {
            ::_exit(kSetUpFailed);
        }
        std::string output;
        const int status = writeConfigHere(foreground, background, &output);
        if (::write(channel[1], output.data(), output.size()) < 0) {
            // The parent reads what arrives; a lost report shows there.
        }
        ::_exit(status < 0 ? 70 : status);
    }
    ::close(channel[1]);
    char buffer[512];
    ssize_t n;
    // The read ends once no write end is open, so the parent has to close its own first. Reading
    // before waiting matters too: a child with more output than the pipe holds would block and
    // never exit.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    run.status = child < 0 ? -1 : waitForChild(child);
    return run;
}

pid_t startConfigWriter(int16_t foreground, int16_t background) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int status = writeConfigHere(foreground, background);
        ::_exit(status < 0 ? 70 : status);
    }
    return child;
}

bool becomeUser(uid_t uid) {
    // The order matters: once the user is no longer root, the groups can no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 &&
           ::setresuid(uid, uid, uid) == 0;
}

} // namespace screentools
