// SCREENTOOLS_API marks what the shared libraries export: the routines, classes and data that
// the installed headers declare for the toolkit's users. The shared libraries are compiled with
// everything else hidden, so that their internals can change without breaking the programs built
// on them; a routine added to an installed header needs the mark (docs/library-abi.md). In the
// static libraries and the DOS build it changes nothing.
#pragma once

#if defined(__GNUC__)
#define SCREENTOOLS_API __attribute__((visibility("default")))
#else
#define SCREENTOOLS_API
#endif
