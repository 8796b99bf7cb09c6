// screendemo: the text-screen toolkit at work in the terminal it is started in. Esc or Ctrl+C
// quits.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "screen_demo.h"
#include <screentools/exit_status.h>
#include <screentools/terminal_program.h>

using namespace screentools;
using namespace screendemo;

namespace {

const char kProgram[] = "screendemo";
// The status for a help text or version that could not be written.

enum OptionId { kHelp = kFirstOptionId, kVersion };
const std::vector<CommandOption> kOptions = {
    {"help", false, kHelp, 'h'},
    {"version", false, kVersion},
};

const char kUsage[] = R"(Usage: screendemo [OPTION]...
Shows the screentools toolkit at work in this terminal: shadowed windows in
both box styles, recoloured bars, a pop-up over a saved region, a key log that
scrolls, the shift and lock state and the Alt+key decoder as keys are pressed,
and the widgets: a selection list, an input line and a message box.

Keys: F2 opens and closes the pop-up; F3 opens the list, F4 the input line and
F5 the message box; Esc quits; Ctrl+C quits too, as does Ctrl+\ (which stands
for Ctrl+Break). The terminal is cleared at the end.

  -h, --help      show this help and exit
  --version       show the version and exit

Exit status: 0 after Esc, 130 after Ctrl+C or Ctrl+Break, 1 for a run-time
error or a terminal that cannot show the screen (TERM=dumb), 2 for a bad
command line, 3 when no key can come (standard input is not a terminal), 128+n
when signal n ends it.
)";

} // namespace

int main(int argc, char** argv) {
    bool help = false, version = false;
    try {
        CommandLine line(std::vector<std::string>(argv + 1, argv + argc), kOptions);
        for (int id = line.next(); id != -1; id = line.next()) {
            help = help || id == kHelp;
            version = version || id == kVersion;
        }
        line.expectNoOperands();
    } catch (const CommandLineError& error) {
        return commandLineFailure(kProgram, error.what());
    }
    if (help || version) {
        if (help) {
            std::fputs(kUsage, stdout);
        } else {
            printVersion(kProgram);
        }
        return standardOutputWritten(kProgram) ? kExitSuccess : kExitFailure;
    }
    refuseTerminalWithoutScreen();
    return runInTerminal("SCRNDEMO", runScreenDemo);
}
