# The fenced blocks of docs/using-screentools.md that the tests build: guide_block MARKER prints
# the block that follows the line "<!-- MARKER -->" in the guide.
guide_block() {
    awk -v marker="<!-- $1 -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "${DAXO_SOURCE_DIR:?}/docs/using-screentools.md"
}
