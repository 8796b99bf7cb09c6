// The DAXO start-up intro in the terminal it is started in. The command line only sets up the
// emulated PC (which adapter it has); the intro itself reads none.
#include <cstdio>
#include <string>
#include <vector>

#include "adapter_presets.h"
#include "command_line.h"
#include "exit_status.h"
#include "intro.h"
#include "terminal_program.h"

using namespace screentools;
using namespace daxo;

namespace {

const char kProgram[] = "daxointr";
// The status for a help text or version that could not be written, as for a run-time error.

enum OptionId { kAdapter = kFirstOptionId, kHelp, kVersion };
// getopt_long accepts unique prefixes, so --a, --h and --v suffice; adding an option with the same
// first letter makes these ambiguous.
const std::vector<CommandOption> kOptions = {
    {"adapter", true, kAdapter},
    {"help", false, kHelp, 'h'},
    {"version", false, kVersion},
};

// The adapter names are indented by 18 to line up with the descriptions. helpParagraph ends
// without a line break, so the second raw string begins with one.
void printUsage() {
    const std::string text = R"(Usage: daxointr [OPTION]...
Shows the DAXO start-up intro in this terminal: names the display adapter,
offers the colour setup on F1 for about 4 seconds (the answers are stored in
CFGDAXO.DAT in the current directory) and draws the loading banner. On a
monochrome adapter it stores white on black at once instead.

  --adapter NAME  the display adapter to emulate, one of:
)" + helpParagraph(adapterPresetNames(), 18) +
                             R"(
                  (mda takes the monochrome branch); without it a terminal
                  with colours has a colour VGA, one without a monochrome
                  adapter
  -h, --help      show this help and exit
  --version       show the version and exit

Long options may be abbreviated to a unique prefix, and written --name=VALUE;
-- ends the options.

Exit status: 0 when the banner is drawn, 1 for a run-time error or Ctrl+C at a
colour prompt, 2 for a bad command line, 3 when a key is needed and none can
come, 128+n when signal n ends it.
)";
    std::fputs(text.c_str(), stdout);
}

} // namespace

// The whole command line is checked before anything is shown or run: --help followed by an operand
// still ends with the usage error. When both are given, --help wins over --version.
int main(int argc, char** argv) {
    std::string adapter;
    bool help = false, version = false;
    try {
        CommandLine line(std::vector<std::string>(argv + 1, argv + argc), kOptions);
        for (int id = line.next(); id != -1; id = line.next()) {
            if (id == kAdapter) {
                adapter = line.value();
                AdapterConfig probe;
                // probe is filled only to find out whether the name is known, so that a wrong one
                // becomes a usage error here. The name itself is kept, and with repeated --adapter
                // options the last one counts.
                if (!adapterPreset(adapter, probe)) {
                    throw CommandLineError("unknown adapter '" + adapter + "' (" +
                                           adapterPresetNames() + ")");
                }
            } else if (id == kHelp) {
                help = true;
            } else if (id == kVersion) {
                version = true;
            }
        }
        line.expectNoOperands();
    } catch (const CommandLineError& error) {
        return commandLineFailure(kProgram, error.what());
    }
    if (help || version) {
        if (help) {
            printUsage();
        } else {
            printVersion(kProgram);
        }
        // Help sent to a full disk must not end with success, so the status depends on the flush.
        return standardOutputWritten(kProgram) ? kExitSuccess : kExitFailure;
    }
    // An empty name means no adapter was chosen, and setTerminalAdapter is not called. Otherwise
    // the choice is set before runInTerminal, which has no parameter for it.
    if (!adapter.empty()) {
        setTerminalAdapter(adapter.c_str());
    }
    return runInTerminal("DAXOINTR", daxoIntro);
}
