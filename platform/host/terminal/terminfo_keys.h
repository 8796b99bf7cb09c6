// The key sequences a terminal sends: a built-in table of the common forms and what the
// terminal's terminfo description adds to them.
#pragma once

#include <string>

#include "key_decoder.h"
#include "terminfo_entry.h"

namespace screentools {

// The sequences of xterm-compatible terminals (CSI and SS3 forms, F1-F4 as Esc O P..S and
// F1-F12 as Esc [ 1 1 ~ .. Esc [ 2 4 ~), tmux and screen (Esc [ 1 ~ / Esc [ 4 ~ Home and End),
// rxvt (Esc [ 7 ~ / Esc [ 8 ~ Home and End, Esc [ a / Esc O a shifted and controlled cursor
// keys) and the Linux console (Esc [ [ A .. Esc [ [ E for F1-F5), with the keypad in
// application mode.
KeySequenceTable defaultKeySequences();

// rxvt and the Linux console report Shift+F1..F10 with the codes that xterm uses for F11..F20
// (Esc [ 2 3 ~ is Shift+F1, not F11: the two keys cannot be told apart, and Shift+F1 is the one
// the program listens for); rxvt sends Shift+F11/F12 as Esc [ 2 3 $ / Esc [ 2 4 $. Appends
// those entries, which then take precedence.
void addRxvtKeySequences(KeySequenceTable& table);

// Adds what the terminfo description of the terminal knows (`terminalName`, or $TERM when
// null): the function and cursor keys and their shifted and controlled forms. The rxvt entries
// are added first for rxvt and the Linux console; terminfo only adds sequences the table does not
// hold yet, and nothing when the terminal has no description. The description is read from its
// compiled entry by the toolkit itself: a terminal the caller set up with a terminfo library
// stays as it was.
void addTerminfoKeySequences(KeySequenceTable& table, const char* terminalName = nullptr);

// A key's string in a terminfo description, by the capability's name ("kf13", "kcub1",
// "kLFT5"): a standard key capability (the function keys kf0-kf63, the cursor and editing keys
// and their shifted forms, kcbt) by its number in terminfo's order, any other name as an
// extended one; empty when the description lacks it (absent or cancelled).
std::string terminfoKeyString(const TerminfoEntry& entry, const char* name);

} // namespace screentools
