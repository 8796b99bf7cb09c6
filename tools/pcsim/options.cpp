#include "options.h"

#include <cctype>
#include <optional>

#include "adapter_presets.h"

namespace pcsim {

using namespace screentools;

namespace {

// The help text; the adapter names come from the presets' table.
std::string usageText() {
    return R"(Usage: pcsim [OPTION]...
Runs the DAXO intro on an emulated PC without a terminal and prints the screen
it leaves. The program runs in the current directory, so CFGDAXO.DAT is written
there.

The emulated adapter:
  --adapter NAME    the adapter to emulate (default vga), one of:
)" + helpParagraph(adapterPresetNames(), 20) +
           R"(
  --dcc HEX         the display combination call is supported, answers BL=HEX
  --no-dcc          the display combination call is not supported
  --ega-bx HEX      BX returned by the EGA information call (0010: no EGA BIOS)
  --equipment HEX   AX of the equipment list call (INT 11h)
  --mode N          the video mode byte of the BIOS data area (decimal; 7 shows
                    the text page at B000h, any other mode at B800h)
  The raw answers apply on top of the adapter preset, whatever their order.

Keys and time:
  --keys SCRIPT     timed key events: @T sets the time in timer ticks from the
                    start, +T moves it on, a key name (F1, Shift+F1, Enter,
                    Esc, Tab, Backspace, Ins, Del, Home, End, Left, Right, Up,
                    Down, Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+Home, Ctrl+C,
                    Ctrl+Break, Ctrl+U, Shift, Alt, CapsLock, ...) presses and
                    releases that key, "text" types the text (\" and \\ in it)
  --realtime        run at the script's pace (18.2 ticks a second)
  --redirected      the program sees its standard output redirected: a
                    fatal-error report goes to pcsim's standard output (before
                    the screen) and no key is awaited

Output (on standard output):
  --screen-at T     also show the screen as it stands when the clock reaches
                    tick T; may be given several times
  --exact           keep trailing blanks in the screen lines
  --attrs           also show the final attributes, 25 lines of 80 hex numbers
  --dump-vram FILE  write the 4000 bytes of the final text page to FILE
  --trace           also show the console's events with their tick
  --png FILE        draw the final screen as a VGA shows it into FILE, a
                    720x400 PNG picture
  --png-at T FILE   draw the screen as it stands at tick T into FILE; may be
                    given several times

  -h, --help        show this help and exit
  --version         show the version and exit

Long options may be abbreviated to a unique prefix, and written --name=VALUE;
-- ends the options.

Exit status: the intro's own (0 normal end, 1 fatal error), 2 for a bad command
line, an output (standard output or a file) pcsim cannot write or a font it
cannot read (for --png), 3 when the program waits for a key that the script
does not have, 70 for an internal error of the simulator.
)";
}

enum OptionId {
    kAdapter = kFirstOptionId,
    kDcc,
    kNoDcc,
    kEgaBx,
    kEquipment,
    kMode,
    kKeys,
    kRealtime,
    kRedirected,
    kScreenAt,
    kExact,
    kAttrs,
    kDumpVram,
    kTrace,
    kPng,
    kPngAt,
    kHelp,
    kVersion,
};

const std::vector<CommandOption> kOptions = {
    {"adapter", true, kAdapter},
    {"dcc", true, kDcc},
    {"no-dcc", false, kNoDcc},
    {"ega-bx", true, kEgaBx},
    {"equipment", true, kEquipment},
    {"mode", true, kMode},
    {"keys", true, kKeys},
    {"realtime", false, kRealtime},
    {"redirected", false, kRedirected},
    {"screen-at", true, kScreenAt},
    {"exact", false, kExact},
    {"attrs", false, kAttrs},
    {"dump-vram", true, kDumpVram},
    {"trace", false, kTrace},
    {"png", true, kPng},
    {"png-at", true, kPngAt},
    {"help", false, kHelp, 'h'},
    {"version", false, kVersion},
};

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
        throw CommandLineError(
            option + " needs " + (base == 16 ? "a hexadecimal" : "a decimal") +
            " number from 0 to " +
            (base == 16 ? (limit == 0xFF ? "FF" : "FFFF") : std::to_string(limit)) + ", not '" +
            text + "'");
    }
    return value;
}

} // namespace

std::string pcsimUsage() {
    return usageText();
}

PcsimOptions parseOptions(const std::vector<std::string>& arguments) {
    PcsimOptions options;
    std::string adapterName = "vga";
    std::optional<uint8_t> dcc;
    bool noDcc = false;
    std::optional<uint16_t> egaBx, equipment;
    std::optional<uint8_t> mode;

    CommandLine line(arguments, kOptions);
    for (int id = line.next(); id != -1; id = line.next()) {
        const std::string& value = line.value();
        const std::string option = line.optionName();
        switch (id) {
        case kAdapter: {
            adapterName = value;
            AdapterConfig probe;
            if (!adapterPreset(adapterName, probe)) {
                throw CommandLineError("unknown adapter '" + adapterName + "' (" +
                                       adapterPresetNames() + ")");
            }
            break;
        }
        case kDcc:
            dcc = static_cast<uint8_t>(number(option, value, 16, 0xFF));
            break;
        case kNoDcc:
            noDcc = true;
            break;
        case kEgaBx:
            egaBx = static_cast<uint16_t>(number(option, value, 16, 0xFFFF));
            break;
        case kEquipment:
            equipment = static_cast<uint16_t>(number(option, value, 16, 0xFFFF));
            break;
        case kMode:
            mode = static_cast<uint8_t>(number(option, value, 10, 255));
            break;
        case kKeys:
            options.keys = value;
            break;
        case kRealtime:
            options.realtime = true;
            break;
        case kRedirected:
            options.redirected = true;
            break;
        case kScreenAt:
            options.screenAt.push_back(number(option, value, 10, 999999999));
            break;
        case kExact:
            options.exact = true;
            break;
        case kAttrs:
            options.attributes = true;
            break;
        case kDumpVram:
            if (value.empty()) {
                throw CommandLineError("--dump-vram needs a file name");
            }
            options.dumpVram = value;
            break;
        case kPng:
            if (value.empty()) {
                throw CommandLineError("--png needs a file name");
            }
            options.png = value;
            break;
        case kPngAt: {
            const uint32_t tick = number(option, value, 10, 999999999);
            const std::string file = line.extraValue("a tick and a file name");
            if (file.empty()) {
                throw CommandLineError("--png-at needs a tick and a file name");
            }
            options.pngAt.emplace_back(tick, file);
            break;
        }
        case kTrace:
            options.trace = true;
            break;
        case kHelp:
            options.help = true;
            break;
        case kVersion:
            options.version = true;
            break;
        }
    }
    line.expectNoOperands();
    if (dcc && noDcc) {
        throw CommandLineError("--dcc and --no-dcc contradict each other");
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
        options.adapter.egaAnswers = *egaBx != kEgaInformation;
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
