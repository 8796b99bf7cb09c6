#!/usr/bin/env python3
"""The layers as the build enforces them: a source of each layer, compiled with its own command
from the build (compile_commands.json) and the DOS build's flags, finds the headers of its own
layer and the layers below, and fails to build when it includes a header of a layer above it, of
the host or of the DOS machine. The demo, written as another project's program, finds only the
public headers as <screentools/...>. And in those builds a warning is an error.

Use: layer_includes_test.py BUILD_DIR SOURCE_DIR"""
import json
import os
import shlex
import subprocess
import sys

# A source of each layer; the headers it must find, and those it must not.
LAYERS = [
    ("platform/bytestring.cpp", ['"machine.h"', '"pcbios.h"', '"number_conversion.h"'],
     ['"textconsole.h"', '"screentools.h"', '"emulated_pc.h"', '"dos_machine.h"']),
    ("platform/console/console_end.cpp", ['"textconsole.h"', '"console_internal.h"', '"machine.h"'],
     ['"screentools.h"', '"emulated_pc.h"', '"front_end.h"', '"terminal/terminal_io.h"',
      '"dos_machine.h"']),
    ("screentools/boxes.cpp", ['"drawing_internal.h"', '"textconsole.h"'],
     ['"intro.h"', '"emulated_pc.h"', '"terminal/terminal_program.h"', '"dos_machine.h"']),
    ("intro/daxointr.cpp", ['"intro.h"', '"screentools.h"', '"textconsole.h"'],
     ['"emulated_pc.h"', '"scripted_front_end.h"', '"dos_machine.h"']),
    ("tools/demo/screen_demo.cpp",
     ["<screentools/screentools.h>", "<screentools/textconsole.h>",
      "<screentools/terminal_program.h>"],
     ['"machine.h"', "<screentools/machine.h>", '"textconsole.h"', '"emulated_pc.h"',
      '"terminal/terminal_program.h"']),
]
# The DOS build's shared code (its flags from dos.mk) sees no DOS or host header either.
DOS_LAYER = (["<stdint.h>", '"textconsole.h"', '"screentools.h"', '"intro.h"'],
             ['"dos_machine.h"', '"dos_heap.h"', '"emulated_pc.h"'])

failures = []


def probe(command, include):
    """Compiles `#include X` with the command; returns (built, compiler output)."""
    result = subprocess.run(command + ["-fsyntax-only", "-x", "c++", "-"],
                            input=f"#include {include}\n", capture_output=True, text=True)
    return result.returncode == 0, result.stderr


def on_include_path(command, include):
    """Whether the command's include path holds the header, asked of the preprocessor itself
    (__has_include), so that no compiler's wording for a missing file is read."""
    source = f"#if __has_include({include})\nheader_found\n#else\nheader_missing\n#endif\n"
    result = subprocess.run(command + ["-E", "-P", "-x", "c++", "-"], input=source,
                            capture_output=True, text=True)
    words = result.stdout.split()
    if result.returncode != 0 or ("header_found" in words) == ("header_missing" in words):
        raise RuntimeError(f"the preprocessor gave no answer for {include}:\n{result.stderr}")
    return "header_found" in words


def check_layer(name, command, found, refused):
    for include in found:
        built, output = probe(command, include)
        if not built:
            failures.append(f"{name}: {include} should build:\n{output}")
    for include in refused:
        built, output = probe(command, include)
        if built or on_include_path(command, include):
            failures.append(f"{name}: {include} should not be found:\n{output}")


def check_warnings_are_errors(name, command):
    """A comparison of mixed signs (-Wsign-compare, in -Wall or -Wextra of both compilers) fails
    the build, and builds once warnings are no errors: the failure was the warning's."""
    probe_source = "bool mixedSigns(int a, unsigned b) { return a < b; }\n"

    def compile_probe(extra):
        return subprocess.run(command + extra + ["-fsyntax-only", "-x", "c++", "-"],
                              input=probe_source, capture_output=True, text=True)
    as_error = compile_probe([])
    as_warning = compile_probe(["-Wno-error"])
    if as_error.returncode == 0 or as_warning.returncode != 0 or not as_warning.stderr:
        failures.append(f"{name}: a warning does not fail the build:\n{as_error.stderr}")


def compile_command(build_dir, source_dir, source):
    """The build's command for `source`, without its input and output."""
    path = os.path.join(source_dir, source)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        for entry in json.load(f):
            if os.path.realpath(entry["file"]) != os.path.realpath(path):
                continue
            words = entry.get("arguments") or shlex.split(entry["command"])
            command, skip = [], False
            for word in words:
                if skip:
                    skip = False
                elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
                    skip = True
                elif word not in ("-MD", "-MMD") and os.path.realpath(word) != os.path.realpath(path):
                    command.append(word)
            return command
    return None


def main():
    build_dir, source_dir = sys.argv[1], sys.argv[2]
    for source, found, refused in LAYERS:
        command = compile_command(build_dir, source_dir, source)
        if command is None:
            failures.append(f"no compile command for {source}")
            continue
        check_layer(source, command, found, refused)
        check_warnings_are_errors(source, command)
    flags = subprocess.run(["make", "-s", "-f", os.path.join(source_dir, "platform/dos/dos.mk"),
                            f"ROOT={source_dir}", "print-cxxflags"],
                           capture_output=True, text=True, check=True).stdout.split()
    check_layer("DOS shared code", ["g++"] + flags, *DOS_LAYER)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
