#!/usr/bin/env python3
"""The layers as layers.txt describes them and a build enforces them: each layer of the build,
compiled as the build compiles its sources, finds the headers of its own folder (and of its
internal/ folder) and of every layer below it, and none of a layer beside or above it. The native and web builds' commands come
from their compile_commands.json, the DOS build's from dos.mk. In the native build the demo,
written as another project's program, finds only the public headers as <screentools/...>; in
every build a warning is an error.

Use: layer_includes_test.py BUILD_KIND BUILD_DIR SOURCE_DIR
     BUILD_KIND is native, web or dos (BUILD_DIR unused for dos)."""
import glob
import json
import os
import shlex
import subprocess
import sys

failures = []


def read_layers(source_dir):
    """name -> (folder, builds, layers right below), in the file's order."""
    layers = {}
    with open(os.path.join(source_dir, "layers.txt")) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                layers[words[0]] = (words[1], words[2].split(","), words[3:])
    return layers


def below_all(layers, name):
    seen = []
    for lower in layers[name][2]:
        for found in [lower] + below_all(layers, lower):
            if found not in seen:
                seen.append(found)
    return seen


def layer_headers(source_dir, folder):
    """The layer's headers: its folder's and its internal/ folder's."""
    return sorted(glob.glob(os.path.join(source_dir, folder, "*.h")) +
                  glob.glob(os.path.join(source_dir, folder, "internal", "*.h")))


def probe_header(layers, source_dir, name):
    """A header of the layer's whose name no other layer has."""
    taken = {}
    for other, (folder, _, _) in layers.items():
        for path in layer_headers(source_dir, folder):
            taken.setdefault(os.path.basename(path), set()).add(other)
    for path in layer_headers(source_dir, layers[name][0]):
        if taken[os.path.basename(path)] == {name}:
            return os.path.basename(path)
    return None


def found_headers(command, includes):
    """Which of the quoted headers the command's include folders find: the preprocessor's
    dependency list names a found header by its path, a missing one (-MG) by its bare name."""
    source = "".join(f'#include "{name}"\n' for name in includes)
    result = subprocess.run(command + ["-M", "-MG", "-x", "c++", "-"], input=source,
                            capture_output=True, text=True)
    words = result.stdout.replace("\\\n", " ").split()
    return {name for name in includes if any(w.endswith("/" + name) for w in words)}, result


def builds(command, include):
    result = subprocess.run(command + ["-fsyntax-only", "-x", "c++", "-"],
                            input=f"#include {include}\n", capture_output=True, text=True)
    return result.returncode == 0, result.stderr


def check_layer(label, command, layers, source_dir, name, build):
    visible = [name] + below_all(layers, name)
    headers = {layer: probe_header(layers, source_dir, layer)
               for layer in layers if build in layers[layer][1]}
    wanted = [h for layer, h in headers.items() if h and layer in visible]
    refused = [h for layer, h in headers.items() if h and layer not in visible]
    found, result = found_headers(command, wanted + refused)
    if result.returncode != 0:
        failures.append(f"{label}: the preprocessor fails:\n{result.stderr}")
        return
    for header in wanted:
        if header not in found:
            failures.append(f"{label}: \"{header}\" (a layer below) is not found")
    for header in refused:
        if header in found:
            failures.append(f"{label}: \"{header}\" (not a layer below) is found")


def check_warnings_are_errors(label, command):
    """A warning the build's own flags give fails it, and passes once -Wno-error says so."""
    probe_source = "bool mixedSigns(int a, unsigned b) { return a < b; }\n"
    strict = subprocess.run(command + ["-fsyntax-only", "-x", "c++", "-"],
                            input=probe_source, capture_output=True, text=True)
    lenient = subprocess.run(command + ["-Wno-error", "-fsyntax-only", "-x", "c++", "-"],
                             input=probe_source, capture_output=True, text=True)
    if strict.returncode == 0 or lenient.returncode != 0:
        failures.append(f"{label}: a warning does not fail the build:\n{strict.stderr}")


def compile_command(build_dir, source_dir, path):
    """The build's command for the source at `path`, without its input and output."""
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        for entry in json.load(f):
            if os.path.realpath(os.path.join(entry["directory"], entry["file"])) != \
                    os.path.realpath(path):
                continue
            words = entry.get("arguments") or shlex.split(entry["command"])
            command, skip = [], False
            for word in words:
                if skip:
                    skip = False
                elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
                    skip = True
                elif word not in ("-MD", "-MMD") and \
                        os.path.realpath(word) != os.path.realpath(path):
                    command.append(word)
            return command
    return None


def check_compiled_build(build, build_dir, source_dir, layers):
    for name, (folder, kinds, _) in layers.items():
        if build not in kinds:
            continue
        sources = sorted(glob.glob(os.path.join(source_dir, folder, "*.cpp")))
        if not sources:
            failures.append(f"{name}: no source in {folder}")
            continue
        command = compile_command(build_dir, source_dir, sources[0])
        if command is None:
            failures.append(f"{name}: the {build} build has no command for {sources[0]}")
            continue
        label = f"{build} {name} ({os.path.relpath(sources[0], source_dir)})"
        check_layer(label, command, layers, source_dir, name, build)
        check_warnings_are_errors(label, command)


def check_demo(build_dir, source_dir):
    """The demo sees the public headers alone."""
    demo = os.path.join(source_dir, "tools/demo/screen_demo.cpp")
    command = compile_command(build_dir, source_dir, demo)
    if command is None:
        failures.append("no compile command for the demo")
        return
    for include in ["<screentools/screentools.h>", "<screentools/textconsole.h>",
                    "<screentools/terminal_program.h>"]:
        built, output = builds(command, include)
        if not built:
            failures.append(f"demo: {include} should build:\n{output}")
    found, _ = found_headers(command, ["machine.h", "textconsole.h", "emulated_pc.h",
                                       "terminal_front_end.h"])
    for header in sorted(found):
        failures.append(f"demo: \"{header}\" is found beside the public headers")


def check_dos_build(source_dir, layers):
    dos_mk = os.path.join(source_dir, "platform/dos/dos.mk")
    make = ["make", "-s", "-f", dos_mk, f"ROOT={source_dir}"]
    listed = subprocess.run(make + ["print-layers"], capture_output=True, text=True,
                            check=True).stdout.split()
    expected = [name for name, (_, kinds, _) in layers.items() if "dos" in kinds]
    if listed != expected:
        failures.append(f"dos.mk builds the layers {listed}, layers.txt names {expected}")
    for name in listed:
        flags = subprocess.run(make + ["print-cxxflags", f"LAYER={name}"], capture_output=True,
                               text=True, check=True).stdout.split()
        check_layer(f"dos {name}", ["g++"] + flags, layers, source_dir, name, "dos")
        check_warnings_are_errors(f"dos {name}", ["g++"] + flags)


def main():
    build, build_dir, source_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    layers = read_layers(source_dir)
    if build == "dos":
        check_dos_build(source_dir, layers)
    else:
        check_compiled_build(build, build_dir, source_dir, layers)
        if build == "native":
            check_demo(build_dir, source_dir)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
