// The console's one output file on the host file system. The file is replaced whole: the new
// contents go to a temporary file beside it, which is flushed to disk and renamed over the old
// one, so a failure at any point leaves the old file as it was. The temporary file has no name
// at all where the file system allows it (O_TMPFILE), and gets one only at the moment of the
// replace; elsewhere its name is unpredictable and a name already taken is passed over, so a
// leftover of an earlier run never stands in the way.
//
// Where the rename cannot be done although the file itself may be written (a directory the user
// may not write to, a sticky directory holding another user's file, no room for a temporary
// file, a file with several hard links), the existing file is rewritten in place instead: the new
// contents from its start, cut to their length, flushed to disk.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>

#include "bytestring.h"

namespace screentools {

// Step 1: checks that the file may be written and prepares the temporary file. 0 or a
// ConsoleError.
int16_t hostFileOpen(const ByteString& name);
// Appends to the new contents (the temporary file). 0 or a ConsoleError.
int16_t hostFileWrite(const uint8_t* bytes, uint16_t length);
// Step 3: flushes the new contents and puts them in place of the old file; `contents` receives
// what the file now holds. 0 or a ConsoleError.
int16_t hostFileCommit(std::string& contents);
// Drops the temporary file, if any; the old file stays untouched.
void hostFileAbandon();
// Removes the temporary files that runs killed before their rename left beside the files this run
// has replaced. Nothing waits on it: the program's end calls it once its last screen is out.
void hostFileTidyUp();
// Async-signal-safe form of hostFileAbandon, for signals that end the process: removes a named
// temporary file (an unnamed one goes with the process).
void hostFileAbandonFromSignal();

// Test seam: `hook` is called in a rewrite in place between writing the new contents and cutting
// the file to their length (nullptr: none), to act in that instant as another run might.
void hostFileSetRewriteHook(void (*hook)());

// How host errors map onto the console's messages, for each step of the file's life.
int16_t hostOpenErrorToConsole(int error);
int16_t hostWriteErrorToConsole(int error);
// The system's reason (errno) of the last failure the two above turned into a console error; 0
// when there was none since the last call, which takes it.
int hostFileTakeSystemError();

} // namespace screentools
