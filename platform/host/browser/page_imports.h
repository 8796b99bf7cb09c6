// What the page (page_imports.js, over page.js) does for the program: the waits that yield to
// the browser, drawing, the text mirror, the bell, the stored files and the program's end.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Sleeps until a key is taken or `milliseconds` have passed (< 0: a key only). The browser runs
// meanwhile; the program's stack waits (ASYNCIFY).
void daxoPageWait(int milliseconds);
// Sleeps for good: the program has ended, the page stays.
void daxoPageHalt();
// The font the page fetched: copies up to `capacity` bytes, returns how many it has.
int daxoPageFont(uint8_t* bytes, int capacity);
// The adapter the page's address asks for (?adapter=NAME): copies up to `capacity` - 1 bytes
// and a zero byte, returns the name's length (0: none asked for).
int daxoPageAdapter(char* name, int capacity);
// The program cannot run: the page shows why.
void daxoPageFail(const char* message);
// Puts the rectangle (pixels) of the 720x400 RGBA screen at `rgba` on the canvas.
void daxoPageDraw(int x, int y, int width, int height, const uint8_t* rgba);
// The screen's 25 rows as UTF-8 text, for the text mirror.
void daxoPageText(const char* text);
// Whether the page's blink timer must run.
void daxoPageBlinking(int anything);
void daxoPageBeep();
// Whether the page's storage can be used at all: 1 or 0.
int daxoPageStorageUsable();
// Stores a file: 0 stored, 1 the storage is full, 2 it refuses, 3 another failure.
int daxoPageStore(const char* name, const uint8_t* bytes, int length);
// The program ended with this status.
void daxoPageEnd(int status);
}

namespace screentools {

// What daxoPageStore answers.
enum PageStoreResult { kPageStored = 0, kPageStoreFull = 1, kPageStoreRefused = 2 };

} // namespace screentools
