// The toolkit demo's program body: draws its windows, then follows the keyboard until Esc (or
// Ctrl+C), and ends the program through the console.
#pragma once

namespace screendemo {

[[noreturn]] void runScreenDemo();

} // namespace screendemo
