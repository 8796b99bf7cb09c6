#!/usr/bin/env bash
# Keys typed in a real terminal (tmux) reach a program of another project, built against the
# installed toolkit package (tests/consumer/key_reader.cpp), through the console's key reader: an
# ordinary key as its character, Alt+X as the extended key that AltKeyChar decodes, F1 as a key
# while the trap is off and never as a key while it is on. The program ends through
# programExit(3) with status 3 and the terminal given back to the shell.
source "$(dirname "$0")/../e2e/lib.sh"
build=${DAXO_BUILD_DIR:?}
source_dir=${DAXO_SOURCE_DIR:?}
cxx=${DAXO_CXX_COMPILER:-c++}
prefix=$E2E_WORK/prefix

cmake --install "$build" --prefix "$prefix" --component screentools >"$E2E_WORK/install.log" ||
    fail "cannot install the package"
generator=()
[ -n "${DAXO_GENERATOR:-}" ] && generator=(-G "$DAXO_GENERATOR")
cmake -S "$source_dir/tests/consumer" -B "$E2E_WORK/build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >"$E2E_WORK/configure.log" 2>&1 ||
    { cat "$E2E_WORK/configure.log"; fail "the consumer project does not configure"; }
cmake --build "$E2E_WORK/build" --target key_reader >"$E2E_WORK/build.log" 2>&1 ||
    { cat "$E2E_WORK/build.log"; fail "the key reader does not build"; }
program=$E2E_WORK/build/key_reader
libdir=$(dirname "$(dirname "$(find "$prefix" -name screentools.pc)")")

# From a shell, as a user starts it: "q" ends it with status 3, and the shell reads a typed line
# again as usual (echo and line editing back).
start_program "$E2E_WORK" xterm-256color "env PS1='key-shell\$ ' LD_LIBRARY_PATH='$libdir' sh"
wait_for 'key-shell$'
keys "$program; echo status=\$?" Enter
wait_for "ready"
keys a
wait_for 'key 1: 61 alt ""'
keys M-x
wait_for 'key 2: 00 2D alt "X"'
keys F1
wait_for 'key 3: 00 3B alt ""'
screen_text | grep -q "F1 trapped" && fail "the routine ran with the trap off"
keys q
wait_for "status=3"
wait_for 'key-shell$'
keys "echo typed-\$((40 + 2))" Enter
wait_for "typed-42"
screen_text | grep -qF 'key-shell$ echo typed-$((40 + 2))' || fail "the typed line was not echoed"
tmx kill-session -t e2e

# The trap on: each F1 runs the routine when the program next looks, and the key after it is the
# next key the program gets.
start_program "$E2E_WORK" xterm-256color env LD_LIBRARY_PATH="$libdir" "$program" trap
wait_for "ready, F1 trapped"
keys F1
keys b
wait_for 'key 1: 62 alt ""'
wait_for "F1 trapped 1"
keys F1
keys M-x
wait_for 'key 2: 00 2D alt "X"'
wait_for "F1 trapped 2"
keys q
status=$(wait_for_exit)
[ "$status" = 3 ] || fail "exit status $status after q"
echo "PASS"
