// The programs' shared command-line reader: what each form of argument becomes, and the message
// for each kind of misuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

using namespace screentools;

namespace {

enum { kAdapter = kFirstOptionId, kEgaBx, kEquipment, kExact, kTrace, kHelp, kPngAt };
const std::vector<CommandOption> kOptions = {
    {"adapter", true, kAdapter}, {"ega-bx", true, kEgaBx}, {"equipment", true, kEquipment},
    {"exact", false, kExact},    {"trace", false, kTrace}, {"help", false, kHelp, 'h'},
    {"png-at", true, kPngAt},
};

// Every option read as "id=value" (or "id" for a flag), then "|" and the operands.
std::string readAll(const std::vector<std::string>& arguments) {
    CommandLine line(arguments, kOptions);
    std::string text;
    for (int id = line.next(); id != -1; id = line.next()) {
        text += std::to_string(id - kFirstOptionId);
        if (id == kAdapter || id == kEgaBx || id == kEquipment) {
            text += "=" + line.value();
        }
        if (id == kPngAt) {
            text += "=" + line.value() + "," + line.extraValue("a tick and a file name");
        }
        text += " ";
    }
    text += "|";
    for (const std::string& operand : line.operands()) {
        text += " " + operand;
    }
    return text;
}

std::string errorOf(const std::vector<std::string>& arguments) {
    try {
        readAll(arguments);
    } catch (const CommandLineError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(CommandLine, ReadsEachFormOfOption) {
    const struct {
        std::vector<std::string> arguments;
        std::string read;
    } cases[] = {
        {{}, "|"},
        {{"--adapter", "mda", "--trace"}, "0=mda 4 |"},
        {{"--adapter=ega-mono"}, "0=ega-mono |"},
        {{"--adapter="}, "0= |"},
        // Unique prefixes, also with a value after '='.
        {{"--ad", "cga", "--tr", "--ex"}, "0=cga 4 3 |"},
        {{"--eg=0103", "--equ", "0030"}, "1=0103 2=0030 |"},
        // A value is taken as it stands, even when it looks like an option.
        {{"--adapter", "--trace"}, "0=--trace |"},
        {{"-h"}, "5 |"},
        {{"--help", "--help"}, "5 5 |"},
        // "--" ends the options; so does the first operand.
        {{"--", "--trace"}, "| --trace"},
        {{"--trace", "file", "--exact"}, "4 | file --exact"},
        {{"-"}, "| -"},
        // An option of two values takes the argument after its own.
        {{"--png-at", "20", "shot.png", "--trace"}, "6=20,shot.png 4 |"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) {
            joined += a + " ";
        }
        SCOPED_TRACE(joined);
        EXPECT_EQ(readAll(c.arguments), c.read);
    }
}

TEST(CommandLine, NamesEachMisuse) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hx"}, "unknown option '-x'"},
        {{"--=x"}, "unknown option '--=x'"},
        {{"--e"}, "option '--e' is ambiguous (--ega-bx, --equipment, --exact)"},
        {{"--trace=yes"}, "--trace takes no value"},
        {{"--tr=yes"}, "--trace takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--adapter"}, "--adapter needs a value"},
        {{"--ad"}, "--adapter needs a value"},
        {{"--png-at", "20"}, "--png-at needs a tick and a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(errorOf(c.arguments), c.message);
    }
}

TEST(CommandLine, EachReaderStartsAfresh) {
    // getopt keeps its place in global state: a second reader must not start where the first
    // stopped, nor in the middle of a group of short options.
    CommandLine first({"-hh", "--trace"}, kOptions);
    EXPECT_EQ(first.next(), kHelp);
    EXPECT_EQ(readAll({"--exact"}), "3 |");
    EXPECT_EQ(readAll({"-h"}), "5 |");
}

TEST(CommandLine, OperandsAreRefusedWhereNoneAreTaken) {
    CommandLine line({"--trace", "extra"}, kOptions);
    EXPECT_EQ(line.next(), kTrace);
    EXPECT_EQ(line.next(), -1);
    try {
        line.expectNoOperands();
        ADD_FAILURE() << "no error for an operand";
    } catch (const CommandLineError& error) {
        EXPECT_STREQ(error.what(), "unexpected argument 'extra'");
    }
    CommandLine none({"--trace", "--"}, kOptions);
    while (none.next() != -1) {
    }
    EXPECT_NO_THROW(none.expectNoOperands());
}

TEST(CommandLine, HelpParagraphsWrapAtBlanksWithinSeventyNineColumns) {
    const std::string words = "mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono, none";
    EXPECT_EQ(helpParagraph(words, 18), std::string(18, ' ') + words);
    EXPECT_EQ(helpParagraph(words, 20),
              std::string(20, ' ') + "mda, cga, ega, ega-mono, vga, vga-mono, mcga, mcga-mono,\n" +
                  std::string(20, ' ') + "none");
    EXPECT_EQ(helpParagraph("", 4), "    ");
}

} // namespace
