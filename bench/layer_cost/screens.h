// The same screens built twice: once with the toolkit's C++ face and once with the routines
// alone, as a program without the face writes them (numbers spelt out by hand, save slots by
// number). The benchmark compares their sizes on DOS and their times.
#pragma once

namespace layer_cost {

// A picker: a backdrop with a title bar, a shadowed list window of 16 numbered rows with one
// highlighted, a pop-up over a saved region and a help window over a saved screen, both put back.
void screensWithLayer();
void screensWithRoutines();

} // namespace layer_cost
