// The toolkit demo's program body: draws its windows, then follows the keyboard until Esc, and
// ends the program through the console.
#pragma once

[[noreturn]] void runScreenDemo();
