// A test harness for toolkit programs: runs a program body on an emulated PC inside the test's
// own process, with keys from a script and a virtual clock (a four-second wait takes no time),
// then reads the screen back as text rows and attributes and gives the program's end as a value.
// Runs may follow one another in one process: each starts with the console and the toolkit as
// at program start. For the terminal build only (a DOS program is tested in DOSBox).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "colours.h"
#include "rect.h"

namespace screentools {

// How a run ended.
struct TestRun {
    // The program ended through the console: returned from its body, programEnd, programExit
    // or the fatal-error path.
    bool ended = false;
    // Its exit status (1 after a fatal error); -1 when it did not end.
    int status = -1;
    // It waited for a key when the script had none left (and was stopped there).
    bool waitedForKey = false;
    // The virtual clock, in timer ticks (18.2 a second), when the run stopped.
    uint32_t tick = 0;
    // What it wrote to standard output: the fatal-error report ("Overflow in module TEST at
    // address 0020:0001" and its line ends) when standard output is redirected.
    std::string output;
};

class TestPc {
  public:
    // An emulated PC with the adapter of this name: "vga" (a colour VGA in mode 3, the
    // default), "mda" (monochrome, mode 7), "cga", "ega", "ega-mono", "vga-mono", "mcga",
    // "mcga-mono" or "none". An unknown name throws std::invalid_argument.
    explicit TestPc(const std::string& adapter = "vga");
    ~TestPc();
    TestPc(const TestPc&) = delete;
    TestPc& operator=(const TestPc&) = delete;

    // Keys for the next runs, after those given before: named keys (Esc, Enter, F1-F12, Up,
    // Alt+Q, Ctrl+A, ... as Key names them), "text" typed a character at a time, @T to go on
    // at tick T and +T to wait T ticks: `keys("\"7\" Enter +18 Esc")`. A script that cannot be
    // read throws std::invalid_argument.
    TestPc& keys(const std::string& script);
    // Standard input and output seen as redirected (the default: a fatal error's report is
    // kept in TestRun::output and no key is waited for after it) or as a terminal's.
    TestPc& redirected(bool redirected);

    // Starts the console as `moduleName` and runs `body` (anything callable without arguments)
    // as a program's body: its return is the normal end (status 0). The screen, the clock and
    // the keys not yet taken carry over to the next run on this PC; the console and toolkit
    // start afresh. A C++ exception out of the body is thrown on as std::runtime_error.
    template <typename Body> TestRun run(Body&& body, const char* moduleName = "TEST") {
        static_assert(std::is_invocable_v<Body&>, "a program body is callable without arguments");
        auto call = [&body] { body(); };
        return runCalling(
            moduleName, [](void* context) { (*static_cast<decltype(call)*>(context))(); }, &call);
    }

    // The screen: a row (1-25) as code page 437 bytes without its trailing blanks, all 25 rows
    // so, or the whole screen in UTF-8 (rows ended by line ends, for a failing test's message).
    std::string row(int row) const;
    std::vector<std::string> rows() const;
    std::string screenText() const;
    // The text of a rectangle's rows, each cut to its columns (trailing blanks kept).
    std::vector<std::string> text(const Rect& area) const;
    // A cell's character byte and attribute, and the attribute as the colours the console
    // makes it of (text bits 0-3, background bits 4-6, blink bit 7).
    uint8_t characterAt(Position at) const;
    uint8_t attributeAt(Position at) const;
    Attribute coloursAt(Position at) const;
    // The BIOS cursor (1-based) and whether it is shown.
    Position cursor() const;
    bool cursorVisible() const;
    // The virtual clock now, in timer ticks; the bell's count over all runs.
    uint32_t tick() const;
    int beeps() const;

  private:
    struct Machine;
    TestRun runCalling(const char* moduleName, void (*call)(void* body), void* body);

    std::unique_ptr<Machine> machine_;
};

} // namespace screentools
