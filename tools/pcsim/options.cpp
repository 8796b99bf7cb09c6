#include "options.h"

#include <cctype>
#include <optional>

namespace pcsim {

using namespace screentools;

namespace {

const char kUsage[] = R"(Usage: pcsim [OPTION]...
Runs the DAXO intro on an emulated PC without a terminal and prints the screen it leaves.
The program runs in the current directory, so CFGDAXO.DAT is written there.

The emulated adapter:
  --adapter NAME     mda, cga, ega, ega-mono, vga (the default), vga-mono, mcga, mcga-mono
                     or none
  --dcc HEX          the display combination call is supported and answers BL = HEX
  --no-dcc           the display combination call is not supported
  --ega-bx HEX       bx returned by the EGA information call (0010: no EGA BIOS answers)
  --equipment HEX    ax of the equipment list call (INT 11h)
  --mode N           the video mode byte of the BIOS data area (7 shows B000h, else B800h)
  The raw answers apply on top of the adapter preset, whatever their order.

Keys and time:
  --keys SCRIPT      timed key events: @T sets the time in timer ticks from the start, +T
                     moves it on, a key name (F1, Shift+F1, Enter, Esc, Tab, Backspace, Ins,
                     Del, Home, End, Left, Right, Up, Down, Ctrl+Left, Ctrl+Right, Ctrl+End,
                     Ctrl+Home, Ctrl+C, Ctrl+Break, Ctrl+U, Shift, Alt, CapsLock, ...) presses
                     and releases that key, "text" types the text (\" and \\ inside it)
  --realtime         run at the script's pace (18.2 ticks a second) instead of at once
  --redirected       the program sees its standard output redirected: a fatal-error report
                     goes to pcsim's standard output (before the screen) and no key is awaited

Output (on standard output):
  --screen-at T      also show the screen as it stands when the clock reaches tick T; may be
                     given several times
  --exact            keep trailing blanks in the screen lines
  --attrs            also show the final attributes, 25 lines of 80 two-digit hex numbers
  --dump-vram FILE   write the 4000 bytes of the final text page to FILE
  --trace            also show the console's events with their tick
  --png FILE         draw the final screen as a VGA shows it into FILE, a 720x400 PNG
  --png-at T FILE    draw the screen as it stands at tick T into FILE; may be given several
                     times
  --help             show this help and exit

Exit status: the intro's own (0 normal end, 1 fatal error), 2 for a bad command line, an
output file pcsim cannot write or a font it cannot read (for --png), 3 when the program waits
for a key the script does not have.
)";

bool parseNumber(const std::string& text, int base, uint32_t limit, uint32_t& value) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    uint64_t result = 0;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        int digit;
        if (std::isdigit(u)) {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(u)) {
            digit = std::tolower(u) - 'a' + 10;
        } else {
            return false;
        }
        result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (result > limit) {
            return false;
        }
    }
    value = static_cast<uint32_t>(result);
    return true;
}

uint32_t number(const std::string& option, const std::string& text, int base, uint32_t limit) {
    uint32_t value = 0;
    if (!parseNumber(text, base, limit, value)) {
        throw OptionsError(option + " needs " + (base == 16 ? "a hexadecimal" : "a decimal") +
                           " number from 0 to " +
                           (base == 16 ? (limit == 0xFF ? "FF" : "FFFF") : std::to_string(limit)) +
                           ", not '" + text + "'");
    }
    return value;
}

} // namespace

const char* pcsimUsage() {
    return kUsage;
}

PcsimOptions parseOptions(const std::vector<std::string>& arguments) {
    PcsimOptions options;
    std::string adapterName = "vga";
    std::optional<uint8_t> dcc;
    bool noDcc = false;
    std::optional<uint16_t> egaBx, equipment;
    std::optional<uint8_t> mode;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> inlineValue;
        const size_t equals = option.find('=');
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw OptionsError(option + " needs a value");
            }
            return arguments[++i];
        };
        auto flag = [&](bool& target) {
            if (inlineValue) {
                throw OptionsError(option + " takes no value");
            }
            target = true;
        };

        if (option == "--adapter") {
            adapterName = value();
            AdapterConfig probe;
            if (!adapterPreset(adapterName, probe)) {
                throw OptionsError("unknown adapter '" + adapterName +
                                   "' (mda, cga, ega, ega-mono, vga, vga-mono, mcga, "
                                   "mcga-mono, none)");
            }
        } else if (option == "--dcc") {
            dcc = static_cast<uint8_t>(number(option, value(), 16, 0xFF));
        } else if (option == "--no-dcc") {
            flag(noDcc);
        } else if (option == "--ega-bx") {
            egaBx = static_cast<uint16_t>(number(option, value(), 16, 0xFFFF));
        } else if (option == "--equipment") {
            equipment = static_cast<uint16_t>(number(option, value(), 16, 0xFFFF));
        } else if (option == "--mode") {
            mode = static_cast<uint8_t>(number(option, value(), 10, 255));
        } else if (option == "--keys") {
            options.keys = value();
        } else if (option == "--realtime") {
            flag(options.realtime);
        } else if (option == "--redirected") {
            flag(options.redirected);
        } else if (option == "--screen-at") {
            options.screenAt.push_back(number(option, value(), 10, 999999999));
        } else if (option == "--exact") {
            flag(options.exact);
        } else if (option == "--attrs") {
            flag(options.attributes);
        } else if (option == "--dump-vram") {
            options.dumpVram = value();
            if (options.dumpVram.empty()) {
                throw OptionsError("--dump-vram needs a file name");
            }
        } else if (option == "--png") {
            options.png = value();
            if (options.png.empty()) {
                throw OptionsError("--png needs a file name");
            }
        } else if (option == "--png-at") {
            const uint32_t tick = number(option, value(), 10, 999999999);
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                throw OptionsError("--png-at needs a tick and a file name");
            }
            options.pngAt.emplace_back(tick, arguments[++i]);
        } else if (option == "--trace") {
            flag(options.trace);
        } else if (option == "--help" || option == "-h") {
            flag(options.help);
        } else {
            throw OptionsError("unknown option '" + arguments[i] + "'");
        }
    }
    if (dcc && noDcc) {
        throw OptionsError("--dcc and --no-dcc contradict each other");
    }

    adapterPreset(adapterName, options.adapter);
    if (dcc) {
        options.adapter.displayCombinationSupported = true;
        options.adapter.displayCombinationCode = *dcc;
    }
    if (noDcc) {
        options.adapter.displayCombinationSupported = false;
    }
    if (egaBx) {
        options.adapter.egaAnswers = *egaBx != 0x0010;
        options.adapter.egaBx = *egaBx;
    }
    if (equipment) {
        options.adapter.equipment = *equipment;
    }
    if (mode) {
        options.adapter.videoMode = *mode;
    }
    return options;
}

} // namespace pcsim
