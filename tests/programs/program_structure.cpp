// Misuses of a program's structure, for the end-to-end test of their errors:
//   program_structure nested   a runInTerminal inside the running program's body
//   program_structure after    readKey once runInTerminal has returned
#include <cstring>

#include "print.h"
#include "terminal_program.h"
#include "textconsole.h"

using namespace screentools;

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "nested") == 0) {
        return runInTerminal("OUTER", [] {
            clearScreen();
            print("the outer program runs");
            runInTerminal("INNER", [] { print("the inner program runs"); });
        });
    }
    if (argc == 2 && std::strcmp(argv[1], "after") == 0) {
        runInTerminal("ENDED", [] { print("a program that ends at once"); });
        readKey();
        return 0;
    }
    return 2;
}
