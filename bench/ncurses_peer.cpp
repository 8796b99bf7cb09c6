// The byte and speed reference: the intro's screens drawn by a plain ncurses program with the
// usual calls (initscr, colour pairs, mvaddstr, getch with a timeout, getnstr, endwin). It takes
// the same steps in the same order: the adapter line, then on a terminal without colours the
// monochrome message, the configuration file and a 3-second wait; on a colour terminal the F1
// offer and a 4-second wait, and after F1 the colour list and its two prompts and the file; then
// the banner. The file is replaced durably as the intro does, after the screen that comes
// before it has gone out. The harness runs it
// with a terminal description without the alternate screen (smcup/rmcup), so that its banner
// stays on the screen after it ends, as the intro leaves it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kColourList[] = {
    "                              DAXO  Setup  Colours",
    "",
    "      0=Black        4=Red         8=Grey              12=Light Red",
    "      1=Blue         5=Magenta     9=Light Blue        13=Light Magenta",
    "      2=Green        6=Brown      10=Light Green       14=Yellow",
    "      3=Cyan         7=White      11=Light Cyan        15=Bright White ",
    "",
    "      Recommended:  Foreground = 7 (white)",
    "                    Background = 1 (blue)",
    "",
    "",
};

enum Pair : short { kNormal = 1, kBanner = 2 };

bool colour = false;

void failOn(const char* what) {
    endwin();
    std::perror(what);
    std::exit(1);
}

// Replaces the file as the intro does: a temporary file beside it, written and flushed to disk,
// renamed over the old one, and the directory flushed so that the rename lasts. What the
// screen shows goes out first.
void writeConfig(int foreground, int background) {
    refresh();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%d,%d,0\r\n", foreground, background);
    char temporary[] = ".CFGDAXO.DAT.XXXXXX";
    const int fd = ::mkstemp(temporary);
    if (fd < 0 || ::fchmod(fd, 0644) != 0 || ::write(fd, text, size_t(length)) != length ||
        ::fsync(fd) != 0 ||
        ::close(fd) != 0) {
        failOn("CFGDAXO.DAT");
    }
    if (::rename(temporary, "CFGDAXO.DAT") != 0) {
        ::unlink(temporary);
        failOn("CFGDAXO.DAT");
    }
    const int directory = ::open(".", O_RDONLY | O_DIRECTORY);
    if (directory < 0 || ::fsync(directory) != 0) {
        failOn(".");
    }
    ::close(directory);
}

// A number typed after a prompt on the next row, asked again until it is in range.
int askNumber(int& row, const char* prompt, int low, int high, int unlike) {
    for (;;) {
        mvaddstr(row, 0, prompt);
        char answer[256] = {};
        getnstr(answer, 255);
        ++row;
        char* end = nullptr;
        const long value = std::strtol(answer, &end, 10);
        if (end != answer && value >= low && value <= high && value != unlike) {
            return int(value);
        }
        beep();
    }
}

void colourSetup() {
    erase();
    for (int row = 0; row < 11; ++row) {
        mvaddstr(row, 0, kColourList[row]);
    }
    int row = 11;
    curs_set(1);
    echo();
    timeout(-1);
    const int foreground =
        askNumber(row, "    Please select Foreground (text) colour (0-15): ", 0, 15, -1);
    const int background =
        askNumber(row, "    Please select Background colour (0-7): ", 0, 7, foreground);
    noecho();
    curs_set(0);
    writeConfig(foreground, background);
}

void banner() {
    erase();
    const attr_t normal = colour ? COLOR_PAIR(kBanner) : A_REVERSE;
    attrset(normal);
    mvaddstr(9, 31, "                   ");
    mvaddstr(10, 31, "   Loading  DAXO   ");
    attrset(normal | A_BLINK);
    mvaddstr(11, 31, "    Please wait    ");
    mvaddstr(12, 31, "                   ");
    attrset(A_NORMAL);
    move(13, 0);
    refresh();
}

} // namespace

int main() {
    initscr();
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    colour = has_colors();
    if (colour) {
        start_color();
        init_pair(kNormal, COLOR_WHITE, COLOR_BLACK);
        init_pair(kBanner, COLOR_BLACK, COLOR_WHITE);
        bkgdset(COLOR_PAIR(kNormal));
    }
    erase();
    mvprintw(0, 18, "%s video card detected", colour ? "ColorVGA" : "MDPA");
    if (!colour) {
        writeConfig(7, 0);
        mvaddstr(2, 0, "        DAXO is now configured for monochrome application.");
        timeout(3021); // 55 ticks of the PC timer
        getch();
    } else {
        mvaddstr(1, 0, "                  Press <F1> key to change setup colours  ");
        timeout(4010); // 73 ticks
        if (getch() == KEY_F(1)) {
            colourSetup();
        }
    }
    banner();
    endwin();
    return 0;
}
