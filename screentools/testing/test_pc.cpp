/*
 * Runs test bodies as programs on an emulated PC and lets a test read back what they left behind.
 * One emulated machine and one scripted front end live as long as the TestPc, and each run
 * attaches a fresh program runner to them. Keys are queued before a run, which then reports its
 * exit, clock and new output. The screen, cursor and beep queries read the same two objects, so
 * they also work between runs. The toolkit's module state is shared by the whole process, so it is
 * reset before each run and again on destruction.
 */
#include "test_pc.h"

#include <stdexcept>

#include "adapter_detection.h"
#include "emulated_pc.h"
#include "front_end.h"
#include "key_script.h"
#include "pc_screen.h"
#include "program_runner.h"
#include "screen_text.h"
#include "scripted_front_end.h"
#include "toolkit_state_internal.h"

namespace screentools {

namespace {

AdapterConfig adapterNamed(const std::string& name) {
    AdapterConfig config;
    if (!adapterPreset(name, config)) {
        throw std::invalid_argument("no emulated adapter is named \"" + name + "\"");
    }
    return config;
}

// The toolkit's module state as at program start: no saves held, the video mode not yet taken.
void resetToolkit() {
    saveSlotsReset();
    regionAttributesReset();
    cgaSnowFlag = 0;
}

std::string trimmed(std::string text) {
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

struct TestPc::Machine {
    explicit Machine(const AdapterConfig& config) : pc(config) { frontEnd.setRedirected(true); }
    EmulatedPc pc;
    ScriptedFrontEnd frontEnd;
};

TestPc::TestPc(const std::string& adapter)
    : machine_(std::make_unique<Machine>(adapterNamed(adapter))) {}

TestPc::~TestPc() {
    // Nothing of this PC's runs stays held for the next one.
    resetToolkit();
}

TestPc& TestPc::keys(const std::string& script) {
    std::vector<TimedKeyEvent> events = parseKeyScript(script);
    // The script's times count from now.
    const uint32_t now = machine_->frontEnd.now();
    // A key scripted for tick 5 and added when the clock stands at 100 is due at tick 105.
    for (TimedKeyEvent& event : events) {
        event.tick += now;
    }
    machine_->frontEnd.addKeys(events);
    return *this;
}

TestPc& TestPc::redirected(bool redirected) {
    machine_->frontEnd.setRedirected(redirected);
    return *this;
}

TestRun TestPc::runCalling(const char* moduleName, void (*call)(void* body), void* body) {
    Machine& machine = *machine_;
    // The front end keeps the output of earlier runs too, so the length before this run marks
    // where its own part begins.
    const size_t outputBefore = machine.frontEnd.capturedOutput().size();
    ProgramOutcome outcome;
    {
        // Attached for this run alone: outside it, a console routine has no program to act on.
        ProgramRunner runner(machine.pc, machine.frontEnd);
        resetToolkit();
        outcome = runner.run(moduleName, [call, body] { call(body); });
    }
    // Checked once the runner is gone, so the exception leaves with the program already detached.
    if (!outcome.internalError.empty()) {
        // An exception of the body (or of the host's code beneath it): the test sees it.
        throw std::runtime_error("the run ended with an exception: " + outcome.internalError);
    }
    TestRun run;
    run.ended = outcome.ended;
    // -1 stands for a program that did not end by itself, where the outcome's status is not used.
    run.status = outcome.ended ? outcome.status : -1;
    run.waitedForKey = outcome.waitedWithoutKeys;
    run.tick = machine.frontEnd.now();
    run.output = machine.frontEnd.capturedOutput().substr(outputBefore);
    return run;
}

std::string TestPc::row(int row) const {
    return trimmed(machine_->pc.rowBytes(row));
}

std::vector<std::string> TestPc::rows() const {
    std::vector<std::string> all;
    for (int row = 1; row <= kScreenRows; ++row) {
        // The loop variable hides the member function, hence the explicit this.
        all.push_back(this->row(row));
    }
    return all;
}

std::string TestPc::screenText() const {
    // Qualified because the member of the same name would otherwise be found first.
    return screentools::screenText(machine_->pc.textPage(), false);
}

std::vector<std::string> TestPc::text(const Rect& area) const {
    std::vector<std::string> lines;
    // Both edges are inclusive and trailing blanks stay, unlike in row(), so each line is as wide
    // as the area; an inverted area gives no lines or empty ones.
    for (int16_t row = area.top; row <= area.bottom; ++row) {
        std::string line;
        for (int16_t column = area.left; column <= area.right; ++column) {
            line += static_cast<char>(characterAt(Position{row, column}));
        }
        lines.push_back(line);
    }
    return lines;
}

uint8_t TestPc::characterAt(Position at) const {
    return machine_->pc.charAt(at.row, at.column);
}

uint8_t TestPc::attributeAt(Position at) const {
    return machine_->pc.attrAt(at.row, at.column);
}

Attribute TestPc::coloursAt(Position at) const {
    const uint8_t attribute = attributeAt(at);
    // Bits 0-3 are the foreground, bits 4-6 the background and bit 7 the flag: 9Eh gives 14, 1 and
    // true.
    return Attribute{static_cast<Colour>(attribute & 0x0F), static_cast<Colour>(attribute >> 4 & 7),
                     (attribute & 0x80) != 0};
}

Position TestPc::cursor() const {
    // The machine counts from 0 and Position from 1, so the top left corner is 1, 1.
    return Position{static_cast<int16_t>(machine_->pc.cursorRow() + 1),
                    static_cast<int16_t>(machine_->pc.cursorColumn() + 1)};
}

bool TestPc::cursorVisible() const {
    return machine_->pc.cursorVisible();
}

uint32_t TestPc::tick() const {
    return machine_->frontEnd.now();
}

int TestPc::beeps() const {
    return machine_->frontEnd.beeps();
}

} // namespace screentools
