/*
 * Reads a program's arguments through getopt_long and turns its results into option ids or into
 * exceptions carrying a one-line message. The constructor builds the argument vector and both
 * option tables; next is then called until it gives -1, and only then do operands and
 * expectNoOperands describe what is left. The scan position and the last value live in getopt's
 * globals (optind, optarg, optopt), so two CommandLine objects cannot be scanned in turns. The
 * free functions wrap help text, report a bad command line and check that standard output was
 * really written.
 */
#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exit_status.h"
#include "program_version.h"

namespace screentools {

CommandLine::CommandLine(const std::vector<std::string>& arguments,
                         std::vector<CommandOption> options)
    : options_(std::move(options)) {
    // getopt_long takes a C argument vector: the strings are kept here, the program name first.
    storage_.push_back("program");
    storage_.insert(storage_.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once storage_ is complete: a later insertion could move the strings
    // and leave argv_ dangling.
    for (std::string& argument : storage_) {
        argv_.push_back(argument.data());
    }
    argv_.push_back(nullptr);
    // "+": the options end at the first operand; ":": a missing value is told apart from an
    // unknown option.
    shortOptions_ = "+:";
    for (const CommandOption& option : options_) {
        // With a null flag, getopt_long returns the option's id itself, so an id must not equal
        // '?', ':' or -1. The name pointer is kept, not copied, and must outlive this object.
        longOptions_.push_back(
            {option.name, option.takesValue ? required_argument : no_argument, nullptr, option.id});
        if (option.shortName != 0) {
            shortOptions_ += option.shortName;
            if (option.takesValue) {
                shortOptions_ += ':';
            }
        }
    }
    longOptions_.push_back({nullptr, 0, nullptr, 0});
    // A fresh scan; getopt's messages are replaced by the ones below.
    optind = 0;
    opterr = 0;
}

// getopt reports a long option by its id and a short one by its letter, so both are compared. The
// test for 0 keeps options without an alias from matching an id of 0.
const CommandOption* CommandLine::optionWithId(int id) const {
    for (const CommandOption& option : options_) {
        if (option.id == id || (option.shortName != 0 && option.shortName == id)) {
            return &option;
        }
    }
    return nullptr;
}

std::string CommandLine::unknownOrAmbiguous(const std::string& text) const {
    // For "--ver=1" the '=' is at 5, so three characters, "ver", are taken; without '=' the huge
    // count runs to the end.
    const std::string name = text.substr(2, text.find('=') - 2);
    std::string candidates;
    int matches = 0;
    for (const CommandOption& option : options_) {
        if (std::string(option.name).compare(0, name.size(), name) == 0) {
            candidates += (matches++ == 0 ? "" : ", ") + std::string("--") + option.name;
        }
    }
    // An empty name, as in "--=x", is a prefix of every option; it is reported as unknown instead.
    if (matches > 1 && !name.empty()) {
        return "option '--" + name + "' is ambiguous (" + candidates + ")";
    }
    return "unknown option '" + (name.empty() ? text : "--" + name) + "'";
}

int CommandLine::next() {
    const int argc = static_cast<int>(argv_.size()) - 1;
    const int id =
        getopt_long(argc, argv_.data(), shortOptions_.c_str(), longOptions_.data(), nullptr);
    // Emptied when the option has no value, so that an earlier option's value does not linger.
    value_ = optarg != nullptr ? optarg : "";
    if (id == -1) {
        current_ = -1;
        return -1;
    }
    const std::string text = argv_[optind - 1] != nullptr ? argv_[optind - 1] : "";
    const bool longForm = text.compare(0, 2, "--") == 0;
    if (id == '?') {
        if (!longForm) {
            throw CommandLineError(std::string("unknown option '-") + static_cast<char>(optopt) +
                                   "'");
        }
        // optopt holds the option's id when a known long option got an unwanted value, as in
        // --help=x, and 0 when the name was unknown or ambiguous.
        const CommandOption* option = optionWithId(optopt);
        if (optopt != 0 && option != nullptr) {
            throw CommandLineError(std::string("--") + option->name + " takes no value");
        }
        throw CommandLineError(unknownOrAmbiguous(text));
    }
    if (id == ':') {
        const CommandOption* option = optionWithId(optopt);
        throw CommandLineError((option != nullptr ? std::string("--") + option->name : text) +
                               " needs a value");
    }
    // A one-letter alias stands for its long option.
    const CommandOption* option = optionWithId(id);
    current_ = option != nullptr ? option->id : id;
    return current_;
}

std::string CommandLine::optionName() const {
    const CommandOption* option = optionWithId(current_);
    return option != nullptr ? std::string("--") + option->name : std::string();
}

std::string CommandLine::extraValue(const char* what) {
    const int argc = static_cast<int>(argv_.size()) - 1;
    // The next argument is taken whatever it looks like, even with leading dashes; moving optind
    // makes the scan resume after it.
    if (optind >= argc) {
        throw CommandLineError(optionName() + " needs " + what);
    }
    return argv_[optind++];
}

std::vector<std::string> CommandLine::operands() const {
    const int argc = static_cast<int>(argv_.size()) - 1;
    // The null pointer at the end of argv_ is left out. Before the first next, optind is 0 and the
    // program name would be included.
    return std::vector<std::string>(argv_.begin() + std::min(optind, argc), argv_.end() - 1);
}

void CommandLine::expectNoOperands() const {
    const std::vector<std::string> rest = operands();
    if (!rest.empty()) {
        throw CommandLineError("unexpected argument '" + rest.front() + "'");
    }
}

std::string helpParagraph(const std::string& text, size_t indent) {
    const size_t kWidth = 79;
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // The indent counts towards the 79 columns: at 18, 61 remain for words. A longer word is
        // not split but gets a line of its own.
        if (!line.empty() && indent + line.size() + 1 + word.size() > kWidth) {
            out += std::string(indent, ' ') + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + std::string(indent, ' ') + line;
}

int commandLineFailure(const char* program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 message.c_str(), program);
    return kExitUsage;
}

void printVersion(const char* program) {
    std::printf("%s (DAXO) %s\n", program, kDaxoVersion);
}

bool standardOutputWritten(const char* program) {
    // A write that failed before (an earlier flush) left its reason in errno.
    const bool failedBefore = std::ferror(stdout) != 0;
    const int earlierError = errno;
    // Cleared so that a value found after the flush comes from the flush; otherwise the earlier
    // reason is used, if there was one.
    errno = 0;
    if (std::fflush(stdout) == 0 && !failedBefore) {
        return true;
    }
    const int error = errno != 0 ? errno : failedBefore ? earlierError : 0;
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program, error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return false;
}

} // namespace screentools
