// The platform primitives over the emulated PC and its front end.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "exit_status.h"
#include "front_end.h"
#include "host_files.h"
#include "machine.h"
#include "pcbios.h"

namespace screentools {

namespace {
EmulatedPc* attachedPc = nullptr;
FrontEnd* attachedFrontEnd = nullptr;
// Set once the program has ended (or was stopped waiting for a key the script did not have):
// the end travels up as an exception, and what the unwinding runs (a window's destructor putting
// the screen back) must not change the screen the program ended with.
bool programStopped = false;
std::unordered_map<void*, size_t> heapBlocks;
size_t heapInUse = 0;
size_t heapLimit = std::numeric_limits<size_t>::max();
std::function<void(uint16_t, uint16_t)> writeWatcher;
std::string fileName; // of the output file, as the program named it

// A console or toolkit routine with no program running (before runInTerminal, after it
// returned): a fault of the calling program that no console can report, so it is said on
// standard error and the process ends.
[[noreturn, gnu::cold]] void noProgramRunning() {
    std::fflush(stdout);
    std::fputs("screentools: a console or toolkit routine was called while no program runs "
               "(only inside the body of runInTerminal)\n",
               stderr);
    std::_Exit(kExitInternal);
}

FrontEnd& frontEnd() {
    if (attachedFrontEnd == nullptr) {
        noProgramRunning();
    }
    return *attachedFrontEnd;
}
} // namespace

void hostMachineAttach(EmulatedPc* pc, FrontEnd* frontEndToUse) {
    attachedPc = pc;
    attachedFrontEnd = frontEndToUse;
    programStopped = false;
}

EmulatedPc& hostPc() {
    if (attachedPc == nullptr) {
        noProgramRunning();
    }
    return *attachedPc;
}

void machineInterrupt(uint8_t number, RegisterSet& registers) {
    if (programStopped) {
        return;
    }
    hostPc().interrupt(number, registers);
}

uint8_t peekByte(uint16_t segment, uint16_t offset) {
    hostPc().noteProgramAccess(segment, offset);
    return hostPc().peek(segment, offset);
}

uint16_t peekWord(uint16_t segment, uint16_t offset) {
    hostPc().noteProgramAccess(segment, offset);
    return hostPc().peekWord(segment, offset);
}

size_t hostHeapInUse() {
    return heapInUse;
}

void hostSetHeapLimit(size_t bytes) {
    heapLimit = bytes;
}

void hostWatchProgramWrites(std::function<void(uint16_t segment, uint16_t offset)> watcher) {
    writeWatcher = std::move(watcher);
}

namespace {
// The watcher, no PC at all or a stopped program: apart, so that the common write needs no
// stack frame (the console writes a word per cell, 2,000 for a cleared screen). Null when the
// write is to be dropped.
[[gnu::noinline, gnu::cold]] EmulatedPc* watchedWrite(uint16_t segment, uint16_t offset) {
    if (programStopped) {
        return nullptr;
    }
    if (writeWatcher) {
        writeWatcher(segment, offset);
    }
    return &hostPc();
}

EmulatedPc* writtenPc(uint16_t segment, uint16_t offset) {
    EmulatedPc* pc = attachedPc;
    if (pc == nullptr || writeWatcher || programStopped) [[unlikely]] {
        pc = watchedWrite(segment, offset);
        if (pc == nullptr) {
            return nullptr;
        }
    }
    pc->noteProgramAccess(segment, offset);
    return pc;
}
} // namespace

void pokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    if (EmulatedPc* pc = writtenPc(segment, offset)) {
        pc->poke(segment, offset, value);
    }
}

void pokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    if (EmulatedPc* pc = writtenPc(segment, offset)) {
        pc->pokeWord(segment, offset, value);
    }
}

void fillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t count) {
    if (attachedPc != nullptr && !writeWatcher && !programStopped) {
        attachedPc->programFillWords(segment, offset, value, count);
        return;
    }
    // A watcher sees every word.
    for (uint16_t i = 0; i < count; ++i) {
        const auto at = static_cast<uint16_t>(offset + i * 2);
        pokeWord(segment, at, value);
    }
}

uint8_t readPort(uint16_t port) {
    return hostPc().readPort(port);
}
void disableInterrupts() {
    hostPc().setInterruptsEnabled(false);
}
void enableInterrupts() {
    hostPc().setInterruptsEnabled(true);
}

bool machineTakeKeyEvent(KeyEvent& event) {
    EmulatedPc& pc = hostPc();
    if (!pc.hasKeyEvent()) {
        frontEnd().poll(pc);
    }
    return pc.takeKeyEvent(event);
}

void machineBiosKeyboard(const KeyEvent& event) {
    hostPc().biosKeyboard(event);
}
bool machineReadKey(uint16_t& key) {
    return hostPc().readKey(key);
}
void machineFlushKeys() {
    hostPc().flushKeys();
}
// The console takes a trapped F1 from the emulated PC's event stream itself, before the BIOS
// sees it, so nothing has to be switched here.
void machineSetF1Trap(bool) {}

void machineStartCountdown(uint32_t ticks) {
    frontEnd().startCountdown(hostPc(), ticks);
}
bool machineCountdownExpired() {
    return frontEnd().countdownExpired(hostPc());
}
void machineStopCountdown() {
    frontEnd().stopCountdown();
}
void machineIdle() {
    if (!hostPc().hasKeyEvent()) {
        try {
            frontEnd().idle(hostPc());
        } catch (...) {
            // A scripted front end stops the program here when its keys have run out.
            programStopped = true;
            throw;
        }
    }
}
void machineBeep() {
    frontEnd().beep(hostPc());
}

void machineWriteStandardOutput(const uint8_t* bytes, uint16_t length) {
    frontEnd().standardOutput(hostPc(), bytes, length);
}

bool machineRedirected() {
    return frontEnd().redirected();
}

namespace {
// The failure of a step with the file: the front end hears of it.
int16_t noteFailure(int16_t error) {
    if (error != 0) {
        frontEnd().fileFailed(hostPc(), fileName);
    }
    return error;
}
} // namespace

int16_t machineFileOpen(const ByteString& name) {
    // Making the file waits for the file system: what the program has drawn goes out first,
    // as on the PC, where the screen never waits for the disk.
    frontEnd().present(hostPc());
    fileName.assign(reinterpret_cast<const char*>(name.bytes), name.length);
    return noteFailure(hostFileOpen(name));
}

int16_t machineFileWrite(const uint8_t* bytes, uint16_t length) {
    return noteFailure(hostFileWrite(bytes, length));
}

int16_t machineFileCommit() {
    // The commit waits for the disk: the terminal is brought up to date first.
    frontEnd().present(hostPc());
    std::string contents;
    const int16_t error = noteFailure(hostFileCommit(contents));
    if (error == 0) {
        frontEnd().fileWritten(hostPc(), reinterpret_cast<const uint8_t*>(contents.data()),
                               contents.size());
    }
    return error;
}

void machineFileAbandon() {
    hostFileAbandon();
}

void* machineAllocate(uint16_t bytes) {
    if (heapInUse > heapLimit || bytes > heapLimit - heapInUse) {
        return nullptr;
    }
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) {
        heapBlocks[block] = bytes;
        heapInUse += bytes;
    }
    return block;
}

void machineRelease(void* block) {
    const auto found = heapBlocks.find(block);
    if (found != heapBlocks.end()) {
        heapInUse -= found->second;
        heapBlocks.erase(found);
    }
    std::free(block);
}

void machineNote(MachineNote note, uint16_t value) {
    frontEnd().note(hostPc(), note, value);
}

void machineExit(int16_t status) {
    hostFileAbandon();
    frontEnd().finish(hostPc(), status);
    hostFileTidyUp();
    programStopped = true;
    throw ProgramExit{status};
}

} // namespace screentools
