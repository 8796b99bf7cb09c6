#!/usr/bin/env bash
# The guide's first program (docs/using-screentools.md) as a web page, built as the guide says
# against the toolkit installed into a temporary prefix (its web kit and
# screentools_add_web_page), then run in headless chromium: the window, a key shown, Esc; and
# the guide's widget program as a page of the same build: a drink chosen, the cups typed, the
# order confirmed.
#
#   guide_page_test.sh SOURCE_DIR NATIVE_BUILD PCSIM
set -euo pipefail
export DAXO_SOURCE_DIR=$1
build=$2
pcsim=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
source "$DAXO_SOURCE_DIR/tests/packaging/guide_lib.sh"

# The browser's absence is the page tests' skip, with their message.
python3 "$DAXO_SOURCE_DIR/tests/web/page_test.py" --check-browser || exit $?

cmake --install "$build" --prefix "$work/prefix" --component screentools >"$work/install.log" ||
    { cat "$work/install.log"; fail "cannot install the package"; }
mkdir -p "$work/project/web"
for file in hello_window.cpp web/CMakeLists.txt widgets.cpp; do
    guide_block "file: $file" >"$work/project/$file"
    [ -s "$work/project/$file" ] || fail "the guide has no $file"
done
# The widget program's page beside the first one, in the same build.
widgets_page=$(guide_block "file: web/CMakeLists.txt (widgets)")
[ -n "$widgets_page" ] || fail "the guide has no page for the widget program"
printf '%s\n' "$widgets_page" >>"$work/project/web/CMakeLists.txt"
commands=$(guide_block "command: web page")
[ -n "$commands" ] || fail "the guide has no commands for the page"
# The guide's commands but the server, with the temporary prefix; Debian's emscripten finds its
# JavaScript modules under /usr/share/nodejs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
while IFS= read -r command; do
    case $command in
        *http.server*) continue ;;
        emcmake*) command+=" -DCMAKE_PREFIX_PATH=$work/prefix" ;;
    esac
    (cd "$work/project" && bash -c "$command") >>"$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "the guide's command fails: $command"; }
done <<<"$commands"
for file in hello_window.html hello_window.js hello_window.wasm widgets.html widgets.js widgets.wasm \
    page.css default8x16.psf; do
    [ -s "$work/project/build-web/$file" ] || fail "the page's build has no $file"
done
python3 "$DAXO_SOURCE_DIR/tests/web/page_test.py" "$work/project/build-web" "$pcsim" guide-page \
    guide-widgets
