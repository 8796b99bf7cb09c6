// The programs' command lines in the usual Unix form, read with getopt_long: long options with
// unique abbreviations, `--name=value` or `--name value`, `--` ending the options, and one-line
// messages for what a program does not take.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <getopt.h>

namespace screentools {

// One option a program takes. `id` is what CommandLine::next returns for it; ids from
// kFirstOptionId up keep clear of the short option characters.
struct CommandOption {
    const char* name; // the long name, without the dashes
    bool takesValue;  // a value follows: --name=VALUE or --name VALUE
    int id;
    char shortName = 0; // a one-letter alias (-h), or 0
};
const int kFirstOptionId = 256;

// A command line that cannot be used; the message says why, without the program's name.
struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CommandLine {
  public:
    // `arguments` without the program name.
    CommandLine(const std::vector<std::string>& arguments, std::vector<CommandOption> options);
    // getopt_long keeps pointers into the arguments held here.
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The next option's id, or -1 when the options have ended (at `--` or the first argument
    // that is no option). Throws CommandLineError for an unknown, ambiguous or misused option.
    int next();
    // The value of the option that next returned, and its long name with the dashes.
    const std::string& value() const { return value_; }
    std::string optionName() const;
    // The argument after the value, for an option that takes two (--name VALUE SECOND); when
    // there is none the message says the option needs `what` ("a tick and a file name").
    std::string extraValue(const char* what);
    // What follows the options.
    std::vector<std::string> operands() const;
    // Throws CommandLineError when an operand follows the options, for a program that takes none.
    void expectNoOperands() const;

  private:
    const CommandOption* optionWithId(int id) const;
    std::string unknownOrAmbiguous(const std::string& text) const;

    std::vector<std::string> storage_;
    std::vector<char*> argv_;
    std::vector<CommandOption> options_;
    std::vector<option> longOptions_;
    std::string shortOptions_;
    std::string value_;
    int current_ = -1;
};

// `text` broken at blanks into lines of at most 79 columns, each after `indent` blanks, for a
// help text; no line end after the last line.
std::string helpParagraph(const std::string& text, size_t indent);

// Prints "PROGRAM: MESSAGE" and the pointer to --help on standard error; returns the status for
// a bad command line (2).
int commandLineFailure(const char* program, const std::string& message);
// Prints "PROGRAM (DAXO) VERSION" on standard output.
void printVersion(const char* program);
// Flushes standard output; when what was printed could not be written (a full disk, a closed
// pipe), says so on standard error and answers false, so that the program does not end with a
// status of success.
bool standardOutputWritten(const char* program);

} // namespace screentools
