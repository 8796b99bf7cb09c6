// The text console: an 80x25 screen with colours and a print position, a keyboard with a key
// reader, an F1 trap and a number line editor, timed waits, the bell, one sequential output file,
// the fatal-error path and the program end (with a status of the program's choice).
#pragma once

#include <stdint.h>

#include "bytestring.h"
#include "console_errors.h"
#include "integer_arguments.h"
#include "pc_keys.h"
#include "pc_screen.h"

namespace screentools {

// Program start: takes the screen as it is (nothing is cleared), colours 7 on 0, F1 trap off,
// print position from the BIOS cursor, cursor shape remembered. `moduleName` is printed in
// fatal-error reports.
void consoleStart(const char* moduleName);

void clearScreen();
// Text colour 0-31 (16-31 blink), background 0-15, border 0-15; -1 means "not given" for the
// border. Anything else is the fatal error "Illegal function call".
void setColour(int16_t foreground, int16_t background, int16_t border = -1);
void locate(int16_t row, int16_t column);
void printText(const ByteString& text, bool lineEnd);
void printLine(const char* text); // printText of a literal with a line end
// printText of `count` copies of one character, also beyond the 255 bytes of a ByteString.
void printRepeated(uint8_t character, uint16_t count, bool lineEnd);
int16_t inputInteger(const ByteString& prompt);
// Which characters a text field takes: true for those it takes.
typedef bool (*FieldCharacters)(uint8_t character);
// The digits 0-9 alone.
bool fieldTakesDigits(uint8_t character);
// Edits `text` in a field of `length` columns (1-80) at the print position, on that row, with
// the number prompt's editor: the text shown with blanks after it in the current attribute, the
// cursor at its end, at most `length` characters, those `takes` takes (any but control
// characters when it is null); Backspace, Del, Left, Right, Home, End, Ins, Ctrl+Left,
// Ctrl+Right, Ctrl+End and Ctrl+U edit, and a key refused (a character not taken, one more
// than fits, Tab, Up, Right at the end) sounds the bell. Enter ends it with true and the text
// as edited; Esc ends it with false and `text` as it was. A field that does not fit on its row,
// or a text longer than it, is "Illegal function call" at 0002:0001. Ctrl+C and Ctrl+Break end
// the program as at the number prompt.
bool editField(ByteString& text, int16_t length, FieldCharacters takes = 0);
void beep();
void sleepSeconds(int16_t seconds);

// The print position, 1-based; the column may be 81 (waiting past the end of the row).
int16_t consoleRow();
int16_t consoleColumn();
// The attribute that output, clearing and scrolling use now.
uint8_t consoleAttribute();

// F1 trap.
typedef void (*KeyTrapRoutine)();
void keyTrapEnable();
void keyTrapInstall(KeyTrapRoutine routine);
// Returns true when it ran the routine.
bool checkKeyTrap();
// Takes every keyboard event waiting: trapped F1 presses set the pending mark, the rest go to the
// BIOS. Returns whether a key went down among them, and whether a trapped F1 did.
const uint8_t kNoKeyDown = 0;
const uint8_t kKeyDown = 1;
const uint8_t kTrappedF1Down = 2;
uint8_t consoleServiceKeyboard();

// Key reader. A key is given as its key string, the form AltKeyChar takes: an ordinary key is
// its one character, an extended key a zero byte followed by its scan code (Alt+X is 00h 2Dh,
// F2 00h 3Ch; pc_keys.h names the codes). While the F1 trap is on, F1 is never given: it sets the
// trap's pending mark. readKey returns the next key waiting, or an empty string when there is none;
// waitKey waits for one (idle, never spinning) and returns it.
ByteString readKey();
ByteString waitKey();

// Sequential output file, one at a time: opening another while one is open is the fatal error
// "Too many files", an empty name "Bad file name" (both at 0003:0001).
void openForOutput(const ByteString& name);
void writeRecord(const int16_t* values, uint8_t count);
void closeFile();

// Ends the program through the fatal-error path; the report names the failing step as the
// address group:step, in hexadecimal.
[[noreturn]] void fatalError(int16_t error, uint16_t group, uint16_t step);
// The group of the toolkit's own failures.
const uint16_t kLocationToolkit = 0x0010;
// The group of a program's run (runInTerminal and the like); its one step, a run started while
// a program runs.
const uint16_t kLocationRun = 0x0040;
const uint16_t kStepNestedRun = 0x0001;
// The normal end: files closed, screen and position kept, cursor shape restored, with an exit
// status of the caller's choice, 0-255 as DOS and POSIX pass it; programEnd is that end with
// status 0.
[[noreturn]] void programExit(uint8_t status);
[[noreturn]] inline void programEnd() {
    programExit(0);
}

// setColour, locate, sleepSeconds, editField, writeRecord and printRepeated for arguments of other
// integer types (integer_arguments.h).
template <typename F, typename B, IntegerArguments<F, B> = 0>
[[gnu::always_inline]] inline void setColour(F foreground, B background) {
    setColour(narrowArgument(foreground, 1), narrowArgument(background, 2));
}
template <typename F, typename B, typename D, IntegerArguments<F, B, D> = 0>
[[gnu::always_inline]] inline void setColour(F foreground, B background, D border) {
    setColour(narrowArgument(foreground, 1), narrowArgument(background, 2),
              narrowArgument(border, 3));
}
template <typename R, typename C, IntegerArguments<R, C> = 0>
[[gnu::always_inline]] inline void locate(R row, C column) {
    locate(narrowArgument(row, 1), narrowArgument(column, 2));
}
template <typename S, IntegerArguments<S> = 0>
[[gnu::always_inline]] inline void sleepSeconds(S seconds) {
    sleepSeconds(narrowArgument(seconds, 1));
}
template <typename N, IntegerArguments<N> = 0>
[[gnu::always_inline]] inline bool editField(ByteString& text, N length,
                                             FieldCharacters takes = 0) {
    return editField(text, narrowArgument(length, 2), takes);
}
// writeRecord with a count 0-255 of another integer type (std::size of an array, say).
template <typename N, IntegerArguments<N> = 0>
[[gnu::always_inline]] inline void writeRecord(const int16_t* values, N count) {
    writeRecord(values, byteArgument(count, 2));
}
// programExit with a status of another integer type; one outside 0-255 is "Illegal function
// call".
template <typename S, IntegerArguments<S> = 0>
[[noreturn]] [[gnu::always_inline]] inline void programExit(S status) {
    programExit(byteArgument(status, 1));
}
// printRepeated with a character code 0-255 (or a plain char) and a count 0-32767 of other
// integer types.
template <typename C, typename N, CharacterArguments<C> = 0, IntegerArguments<N> = 0>
[[gnu::always_inline]] inline void printRepeated(C character, N count, bool lineEnd) {
    printRepeated(characterArgument(character, 1), countArgument(count, 2), lineEnd);
}

} // namespace screentools
