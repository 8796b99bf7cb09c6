// A program's world for in-process tests: an emulated PC with a scripted front end (virtual
// clock, timed keys), attached before the console starts.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "emulated_pc.h"
#include "key_names.h"
#include "key_script.h"
#include "pc_screen.h"
#include "program_runner.h"
#include "scripted_front_end.h"

namespace screentools {

// Key presses (and releases) from a key script (key_script.h), e.g. "@10 F1 \"7\" Enter".
inline std::vector<TimedKeyEvent> keyScript(const std::string& script) {
    return parseKeyScript(script);
}

// Row (1-25) of a kept text page as text, code page 437 bytes, trailing blanks removed.
std::string snapshotRow(const std::array<uint8_t, kPageBytes>& page, int row);

class EmulatedConsole {
  public:
    explicit EmulatedConsole(const AdapterConfig& config = AdapterConfig(),
                             const std::string& script = "");

    EmulatedPc pc;
    ScriptedFrontEnd frontEnd;

    // Runs the body as a program (after consoleStart), catching its end; a body that returns
    // leaves the machine as it stands, for the test to read.
    ProgramOutcome run(const std::function<void()>& body, const char* moduleName = "DAXOINTR");
    // Row (1-25) as text, code page 437 bytes, trailing blanks removed.
    std::string row(int number) const;

  private:
    ProgramRunner runner_;
};

} // namespace screentools
