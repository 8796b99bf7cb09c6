// The widgets in the toolkit demo: a list to choose from (F3), an input line (F4) and a message
// box (F5), each answered in a message box of its own.
#pragma once

namespace screendemo {

void showListDemo();
void showInputDemo();
void showMessageDemo();

} // namespace screendemo
