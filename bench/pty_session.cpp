#include "pty_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Output that comes closer together than this is one screen update: nobody sees the parts.
constexpr auto updateGap = std::chrono::milliseconds(1);

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

int64_t nanosecondsOf(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// One "name: value" figure of a /proc file of the process, 0 when it is not there.
uint64_t procFigure(pid_t pid, const char* file, const char* format) {
    FILE* in = std::fopen(("/proc/" + std::to_string(pid) + "/" + file).c_str(), "r");
    if (in == nullptr) {
        return 0;
    }
    char line[256];
    unsigned long long value = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (std::sscanf(line, format, &value) == 1) {
            break;
        }
    }
    std::fclose(in);
    return value;
}

} // namespace

PtySession::PtySession(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment, const std::string& workDir,
                       const std::string& writeCounter) {
    countsPath_ = workDir + ".writes";
    int countsFd = open(countsPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (countsFd < 0 || ftruncate(countsFd, sizeof(WriteCounts)) != 0) {
        fail("write counter file");
    }
    void* mapped =
        mmap(nullptr, sizeof(WriteCounts), PROT_READ | PROT_WRITE, MAP_SHARED, countsFd, 0);
    close(countsFd);
    if (mapped == MAP_FAILED) {
        fail("mmap");
    }
    counts_ = static_cast<WriteCounts*>(mapped);

    int slave = -1;
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        fail("openpty");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    struct stat slaveStatus;
    fstat(slave, &slaveStatus);

    std::vector<std::string> env = environment;
    if (!writeCounter.empty()) {
        env.push_back("LD_PRELOAD=" + writeCounter);
        env.push_back("DAXO_BENCH_WRITE_COUNTS=" + countsPath_);
        env.push_back("DAXO_BENCH_TTY_RDEV=" + std::to_string(slaveStatus.st_rdev));
    }
    std::vector<char*> argPointers;
    for (const auto& a : argv) {
        argPointers.push_back(const_cast<char*>(a.c_str()));
    }
    argPointers.push_back(nullptr);
    std::vector<char*> envPointers;
    for (const auto& e : env) {
        envPointers.push_back(const_cast<char*>(e.c_str()));
    }
    envPointers.push_back(nullptr);

    // The child tells the moment just before exec through this pipe; exec closes it. It
    // starts once the harness is attached to it (to stop it at its exit and read its figures).
    int timePipe[2];
    int goPipe[2];
    if (pipe2(timePipe, O_CLOEXEC) != 0 || pipe2(goPipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    child_ = fork();
    if (child_ < 0) {
        fail("fork");
    }
    if (child_ == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) {
            close(slave);
        }
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        char go = 0;
        if (read(goPipe[0], &go, 1) != 1) {
            _exit(126);
        }
        int64_t now = nanosecondsOf(Clock::now());
        if (write(timePipe[1], &now, sizeof now) != sizeof now) {
            _exit(126);
        }
        execve(argPointers[0], argPointers.data(), envPointers.data());
        int error = errno;
        if (write(timePipe[1], &error, sizeof error) != sizeof error) {
            _exit(127);
        }
        _exit(127);
    }
    close(slave);
    close(timePipe[1]);
    close(goPipe[0]);
    // Without the attachment the figures come from the end's rusage (which carries the size of
    // the forked harness) and the zombie's accounting.
    traced_ = ptrace(PTRACE_SEIZE, child_, nullptr,
                     reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)) == 0;
    const char go = 1;
    if (write(goPipe[1], &go, 1) != 1) {
        fail("starting the program");
    }
    close(goPipe[1]);
    int64_t execNs = 0;
    int execError = 0;
    bool started = read(timePipe[0], &execNs, sizeof execNs) == sizeof execNs &&
                   read(timePipe[0], &execError, sizeof execError) == 0;
    close(timePipe[0]);
    if (!started) {
        // Nothing of the run may outlive it: the child, the terminal, the counter file.
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, __WALL);
        child_ = -1;
        close(master_);
        munmap(counts_, sizeof(WriteCounts));
        unlink(countsPath_.c_str());
        errno = execError;
        fail("cannot run " + argv[0]);
    }
    execTime_ = Clock::time_point(std::chrono::nanoseconds(execNs));
    lastOutput_ = execTime_;
    screen_.setReplyWriter([this](const char* bytes, size_t length) {
        if (::write(master_, bytes, length) < 0) {
            closed_ = true;
        }
    });
}

PtySession::~PtySession() {
    if (child_ > 0 && !exited_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, __WALL);
    }
    if (master_ >= 0) {
        close(master_);
    }
    if (counts_ != nullptr) {
        munmap(counts_, sizeof(WriteCounts));
    }
    unlink(countsPath_.c_str());
}

bool PtySession::pump(Clock::time_point until) {
    if (closed_) {
        return false;
    }
    auto now = Clock::now();
    auto deadline = until;
    // While output is fresh, wake after the update gap to close the update.
    auto gapEnd = lastOutput_ + updateGap;
    if (gapEnd > now && gapEnd < deadline) {
        deadline = gapEnd;
    }
    if (traced_) {
        // A stop for a signal waits for the harness: look at the program every few ms.
        checkChild(false);
        deadline = std::min(deadline, now + std::chrono::milliseconds(5));
    }
    auto waitMs = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
    int timeout = waitMs <= 0 ? 0 : int((waitMs + 999) / 1000);
    pollfd pfd{master_, POLLIN, 0};
    int ready = poll(&pfd, 1, timeout);
    if (ready < 0 && errno == EINTR) {
        return true;
    }
    if (ready <= 0) {
        if (Clock::now() >= lastOutput_ + updateGap) {
            screen_.closeUpdate();
        }
        return true;
    }
    char buffer[65536];
    ssize_t got = read(master_, buffer, sizeof buffer);
    auto arrived = Clock::now();
    if (got <= 0) {
        if (got < 0 && errno == EINTR) {
            return true;
        }
        // EIO: every descriptor of the program's side is closed.
        screen_.closeUpdate();
        closed_ = true;
        return false;
    }
    if (arrived - lastOutput_ >= updateGap) {
        screen_.closeUpdate();
    }
    lastOutput_ = arrived;
    bytesShown_ += uint64_t(got);
    screen_.feed(buffer, size_t(got));
    return true;
}

bool PtySession::waitForText(const std::string& text, double limitMs, Clock::time_point* seen) {
    auto until = Clock::now() + std::chrono::microseconds(int64_t(limitMs * 1000));
    while (!screen_.contains(text)) {
        if (Clock::now() >= until || !pump(until)) {
            return screen_.contains(text) && (*seen = lastOutput_, true);
        }
    }
    *seen = lastOutput_;
    return true;
}

void PtySession::readFor(double ms) {
    auto until = Clock::now() + std::chrono::microseconds(int64_t(ms * 1000));
    while (Clock::now() < until && pump(until)) {
    }
}

Clock::time_point PtySession::type(const std::string& bytes) {
    auto now = Clock::now();
    if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        fail("typing");
    }
    return now;
}

void PtySession::checkChild(bool block) {
    while (!exited_) {
        int status = 0;
        rusage usage{};
        const pid_t got = wait4(child_, &status, (block ? 0 : WNOHANG) | __WALL, &usage);
        if (got != child_) {
            return;
        }
        if (WIFSTOPPED(status)) {
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                // Stopped on its way out with its memory still there: its own peak, and its
                // write calls less the one the harness's child made before exec.
                end_.peakRssKb = long(procFigure(child_, "status", "VmHWM: %llu"));
                end_.writeSyscalls = procFigure(child_, "io", "syscw: %llu");
                ptrace(PTRACE_CONT, child_, nullptr, nullptr);
            } else {
                // A signal for the program: passed on as it came.
                ptrace(PTRACE_CONT, child_, nullptr, reinterpret_cast<void*>(WSTOPSIG(status)));
            }
            continue;
        }
        exited_ = true;
        end_.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        end_.cpuMs = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1000.0 +
                     (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1000.0;
        if (!traced_) {
            end_.peakRssKb = usage.ru_maxrss;
        }
    }
}

ProgramEnd PtySession::finish(double limitMs) {
    auto until = Clock::now() + std::chrono::microseconds(int64_t(limitMs * 1000));
    // The program may be stopped at its exit before its side of the terminal closes: look at
    // it between short reads.
    while (Clock::now() < until) {
        if (traced_) {
            checkChild(false);
        }
        if (!pump(std::min(until, Clock::now() + std::chrono::milliseconds(1)))) {
            break;
        }
    }
    const bool ended = closed_;
    if (!ended) {
        // Still running: not a finished run.
        kill(child_, SIGKILL);
    }
    if (!traced_ && !exited_) {
        // Keep the ended program as a zombie a moment to read its kernel write accounting.
        siginfo_t info{};
        if (waitid(P_PID, id_t(child_), &info, WEXITED | WNOWAIT) == 0) {
            end_.writeSyscalls = procFigure(child_, "io", "syscw: %llu");
        }
    }
    checkChild(true);
    ProgramEnd end = end_;
    end.ended = ended && exited_;
    // The harness's child wrote the exec time before exec.
    end.writeSyscalls = end.writeSyscalls > 0 ? end.writeSyscalls - 1 : 0;
    return end;
}
