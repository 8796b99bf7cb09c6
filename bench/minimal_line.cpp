// The start-up reference: the least a C++ program can do to put the adapter line on a terminal.
#include <cstdio>

int main() {
    std::fputs("                  ColorVGA video card detected\n", stdout);
    return 0;
}
