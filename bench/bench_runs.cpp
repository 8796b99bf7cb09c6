// Runs one benchmark scenario a number of times, each on a fresh 80x25 pseudo-terminal in a
// fresh temporary directory, and prints one line of figures per run ("name=value" pairs) for
// make_table.py to gather.
//
//   daxobench [--warm-up] [--env NAME=VALUE]... [--reference PROGRAM] SCENARIO RUNS PROGRAM
//             [WRITE_COUNTER]
//
// --warm-up makes one run first that is not reported, so that the program and its libraries
// are in the page cache as they are for a user who starts it every day; --env adds to the
// program's environment; --reference runs the one-line program PROGRAM (the line-reference
// scenario) right before each run and reports its start-up beside the run's, as
// reference_startup_ms, so that a long run has a one-line start-up taken at the same moment of
// the machine to be set against.
//
// Scenarios: colour-idle, colour-key, colour-f1 and mono run the intro; line-reference runs the
// one-line program and sleep-reference `sleep 4`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "pty_session.h"

namespace {

const std::string adapterLine = " video card detected";
const std::string offerLine = "Press <F1> key to change setup colours";
const std::string monochromeLine = "DAXO is now configured for monochrome application.";
const std::string bannerText = "Loading  DAXO";
const std::string bannerLastLine = "Please wait";
const std::string dialogueTitle = "DAXO  Setup  Colours";
const std::string foregroundPrompt = "Please select Foreground (text) colour (0-15):";
const std::string backgroundPrompt = "Please select Background colour (0-7):";
const std::string f1Key = "\x1bOP";
// A person's key press never comes within microseconds of the text that asks for it.
constexpr double userPauseMs = 100;
constexpr double stepLimitMs = 10000;

using Figures = std::map<std::string, double>;

// A run that measured what it could but could not be taken to its end; its figures so far
// count, the whole-run figures (output, CPU, memory) do not.
struct Unfinished : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Scenario {
    const char* term;
    std::vector<std::string> arguments;
    const char* expectedConfig; // CFGDAXO.DAT afterwards; nullptr: must not exist
    std::function<void(PtySession&, Figures&)> drive;
};

Clock::time_point expect(PtySession& session, const std::string& text) {
    Clock::time_point seen;
    if (!session.waitForText(text, stepLimitMs, &seen)) {
        throw std::runtime_error("never showed \"" + text + "\"");
    }
    return seen;
}

// The dialogue's prompts must each stand on the screen once, on their own row: a prompt that
// repeats without input means the line editor did not take the typed answer.
void expectInDialogue(PtySession& session, const std::string& prompt, int times) {
    expect(session, prompt);
    session.readFor(userPauseMs);
    int count = 0;
    for (int row = 1; row <= PtySession::rows; ++row) {
        count += session.screen().rowText(row).find(prompt) != std::string::npos ? 1 : 0;
    }
    if (count != times) {
        throw Unfinished("the prompt \"" + prompt + "\" did not wait for an answer (on " +
                         std::to_string(count) + " rows after " + std::to_string(int(userPauseMs)) +
                         " ms)");
    }
}

// The banner counts as drawn when both of its lines are on the screen.
Clock::time_point expectBanner(PtySession& session) {
    auto loading = expect(session, bannerText);
    auto pleaseWait = expect(session, bannerLastLine);
    return std::max(loading, pleaseWait);
}

void startUp(PtySession& session, Figures& figures) {
    figures["startup_ms"] = millisecondsBetween(session.execTime(), expect(session, adapterLine));
}

// The bytes of one screen: what came since the previous mark, once the screen has settled.
void markScreen(PtySession& session, Figures& figures, const char* name) {
    session.readFor(userPauseMs);
    const double shown = double(session.bytesShown());
    figures[std::string(name) + "_bytes"] = shown - figures["marked_bytes"];
    figures["marked_bytes"] = shown;
}

const std::map<std::string, Scenario>& scenarios() {
    static const std::map<std::string, Scenario> all = {
        {"line-reference", {"xterm-256color", {}, nullptr, startUp}},
        {"sleep-reference", {"xterm-256color", {"4"}, nullptr, [](PtySession&, Figures&) {}}},
        {"colour-idle",
         {"xterm-256color",
          {},
          nullptr,
          [](PtySession& session, Figures& figures) {
              startUp(session, figures);
              auto offer = expect(session, offerLine);
              markScreen(session, figures, "first_screen");
              figures["wait_ms"] = millisecondsBetween(offer, expectBanner(session));
          }}},
        {"colour-key",
         {"xterm-256color",
          {},
          nullptr,
          [](PtySession& session, Figures& figures) {
              startUp(session, figures);
              expect(session, offerLine);
              markScreen(session, figures, "first_screen");
              auto pressed = session.type("x");
              figures["key_ms"] = millisecondsBetween(pressed, expectBanner(session));
          }}},
        {"colour-f1",
         {"xterm-256color",
          {},
          "7,1,0\r\n",
          [](PtySession& session, Figures& figures) {
              startUp(session, figures);
              expect(session, offerLine);
              markScreen(session, figures, "first_screen");
              auto pressed = session.type(f1Key);
              figures["key_ms"] = millisecondsBetween(pressed, expect(session, dialogueTitle));
              // The rest of the dialogue: answer both prompts as a user would.
              expectInDialogue(session, foregroundPrompt, 1);
              markScreen(session, figures, "dialogue");
              session.type("7\r");
              expectInDialogue(session, backgroundPrompt, 1);
              markScreen(session, figures, "second_prompt");
              pressed = session.type("1\r");
              figures["answer_ms"] = millisecondsBetween(pressed, expectBanner(session));
          }}},
        {"mono",
         {"vt100",
          {},
          "7,0,0\r\n",
          [](PtySession& session, Figures& figures) {
              startUp(session, figures);
              auto said = expect(session, monochromeLine);
              markScreen(session, figures, "first_screen");
              figures["wait_ms"] = millisecondsBetween(said, expectBanner(session));
          }}},
    };
    return all;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RunResult {
    Figures figures;
    std::string unfinished; // why the run could not be taken to its end, if it could not
};

std::string oneWord(std::string text) {
    for (char& c : text) {
        c = c == ' ' ? '_' : c;
    }
    return text;
}

// One run; answers its figures or throws with what went wrong.
std::vector<std::string> extraEnvironment;

RunResult runOnce(const Scenario& scenario, const std::string& program,
                  const std::string& writeCounter) {
    char pattern[] = "/tmp/daxobench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("no temporary directory");
    }
    std::filesystem::path root(pattern);
    std::filesystem::path work = root / "work";
    std::filesystem::create_directory(work);
    struct Cleanup {
        std::filesystem::path root;
        ~Cleanup() { std::filesystem::remove_all(root); }
    } cleanup{root};

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), scenario.arguments.begin(), scenario.arguments.end());
    std::vector<std::string> environment{std::string("TERM=") + scenario.term,
                                         "PATH=/usr/local/bin:/usr/bin:/bin",
                                         "HOME=" + work.string(), "LANG=C.UTF-8"};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    Figures figures;
    PtySession session(argv, environment, work.string(), writeCounter);
    try {
        scenario.drive(session, figures);
    } catch (const Unfinished& unfinished) {
        // The session's end kills the program.
        return {figures, unfinished.what()};
    } catch (const std::exception&) {
        // DAXO_BENCH_SHOW_FAILURES=1 shows the screen as it stood when a run went wrong.
        if (std::getenv("DAXO_BENCH_SHOW_FAILURES") != nullptr) {
            for (int row = 1; row <= PtySession::rows; ++row) {
                std::fprintf(stderr, "%2d|%s\n", row, session.screen().rowText(row).c_str());
            }
        }
        throw;
    }
    ProgramEnd end = session.finish(stepLimitMs);
    if (!end.ended) {
        throw std::runtime_error("did not end by itself");
    }
    if (end.exitStatus != 0) {
        throw std::runtime_error("exit status " + std::to_string(end.exitStatus));
    }
    if (!writeCounter.empty() && session.terminalWrites().loaded == 0) {
        throw std::runtime_error("the write counter was not loaded into the program");
    }
    std::filesystem::path config = work / "CFGDAXO.DAT";
    if (scenario.expectedConfig == nullptr && std::filesystem::exists(config)) {
        throw std::runtime_error("wrote CFGDAXO.DAT without being asked");
    }
    if (scenario.expectedConfig != nullptr && readFile(config) != scenario.expectedConfig) {
        throw std::runtime_error("CFGDAXO.DAT does not hold the chosen colours");
    }

    // The last screen: everything after the last mark, the program's ending included.
    if (figures.count("marked_bytes") != 0) {
        figures["last_screen_bytes"] = double(session.bytesShown()) - figures["marked_bytes"];
        figures.erase("marked_bytes");
    }
    const ScreenChanges& changes = session.screen().changes();
    WriteCounts writes = session.terminalWrites();
    figures["cpu_ms"] = end.cpuMs;
    figures["rss_kb"] = double(end.peakRssKb);
    figures["bytes"] = double(session.bytesShown());
    figures["cells"] = double(changes.cells);
    figures["cell_runs"] = double(changes.runs);
    figures["byte_budget"] = double(changes.byteBudget());
    figures["updates"] = double(session.screen().updates());
    // The kernel counts every write call, also those the C library makes inside (which the
    // preloaded counter cannot see). Calls the counter saw going elsewhere (files) are taken
    // off; the rest went to the terminal.
    double syscalls = double(end.writeSyscalls);
    figures["write_syscalls"] = syscalls;
    figures["terminal_writes"] = syscalls - double(writes.other);
    figures["terminal_writes_seen"] = double(writes.calls);
    figures["terminal_write_bytes_seen"] = double(writes.bytes);
    return {figures, ""};
}

} // namespace

int main(int argc, char** argv) {
    bool warmUp = false;
    std::string reference;
    for (; argc > 1; --argc, ++argv) {
        const std::string option = argv[1];
        if (option == "--warm-up") {
            warmUp = true;
        } else if (option == "--env" && argc > 2) {
            extraEnvironment.push_back(argv[2]);
            --argc;
            ++argv;
        } else if (option == "--reference" && argc > 2) {
            reference = std::filesystem::absolute(argv[2]).string();
            --argc;
            ++argv;
        } else {
            break;
        }
    }
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: daxobench [--warm-up] [--env NAME=VALUE]... [--reference "
                             "PROGRAM] SCENARIO RUNS PROGRAM [WRITE_COUNTER]\n");
        return 2;
    }
    auto found = scenarios().find(argv[1]);
    if (found == scenarios().end()) {
        std::fprintf(stderr, "%s: no scenario \"%s\"\n", argv[0], argv[1]);
        return 2;
    }
    int runs = std::atoi(argv[2]);
    std::string program = std::filesystem::absolute(argv[3]).string();
    // The program runs in a directory of its own: both paths must hold from anywhere.
    std::string writeCounter = argc == 5 ? std::filesystem::absolute(argv[4]).string() : "";
    int failures = 0;
    if (warmUp) {
        try {
            runOnce(found->second, program, writeCounter);
        } catch (const std::exception&) {
            // A failing program fails the measured runs as well, and is reported there.
        }
    }
    for (int run = 1; run <= runs; ++run) {
        std::ostringstream line;
        line << "scenario=" << found->first << " run=" << run;
        try {
            Figures before;
            if (!reference.empty()) {
                before = runOnce(scenarios().at("line-reference"), reference, "").figures;
            }
            RunResult result = runOnce(found->second, program, writeCounter);
            if (!reference.empty()) {
                result.figures["reference_startup_ms"] = before.at("startup_ms");
            }
            for (const auto& [name, value] : result.figures) {
                line << ' ' << name << '=' << value;
            }
            line << " ok=1";
            if (!result.unfinished.empty()) {
                line << " unfinished=" << oneWord(result.unfinished);
            }
        } catch (const std::exception& error) {
            ++failures;
            line << " ok=0 error=" << oneWord(error.what());
        }
        std::printf("%s\n", line.str().c_str());
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
