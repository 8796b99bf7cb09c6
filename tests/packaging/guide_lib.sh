# The fenced blocks of the guides that the tests build: guide_block MARKER [GUIDE] prints the
# block that follows the line "<!-- MARKER -->" in docs/GUIDE (using-screentools.md by default).
guide_block() {
    awk -v marker="<!-- $1 -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "${DAXO_SOURCE_DIR:?}/docs/${2:-using-screentools.md}"
}
