// The terminal as the user sees it: a libvterm screen fed with everything the program writes,
// text lookups by row, and the cells whose look changed from one screen update to the next (a
// blank shows only its background, underline and strike-through; colours compare by what the
// emulator shows, so its default background and black are the same look).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

struct ScreenChanges {
    long cells = 0;       // cells whose character or colours differ from the previous update
    long runs = 0;        // horizontal runs of such cells (each needs a cursor move to reach)
    long cursorBytes = 0; // bytes of the cursor moves that reach those runs
    // What the changes need at least: two bytes a cell and a cursor move to each run.
    long byteBudget() const { return 2 * cells + cursorBytes; }
};

class ScreenTracker {
  public:
    ScreenTracker(int rows, int columns);
    ~ScreenTracker();
    ScreenTracker(const ScreenTracker&) = delete;
    ScreenTracker& operator=(const ScreenTracker&) = delete;

    // Answers to the program's terminal queries go back through this.
    void setReplyWriter(std::function<void(const char*, size_t)> writer);

    void feed(const char* bytes, size_t length);
    // Compares the screen with the state at the previous call and adds the differences.
    void closeUpdate();

    std::string rowText(int row) const; // 1-based, UTF-8, trailing blanks removed
    bool contains(const std::string& text) const;
    int rowContaining(const std::string& text) const; // 1-based, 0 if none

    const ScreenChanges& changes() const { return totals_; }
    long updates() const { return updates_; }

  private:
    struct Cell {
        uint32_t character;
        unsigned attributes;
        uint32_t foreground;
        uint32_t background;
        bool operator==(const Cell&) const = default;
    };
    Cell cellAt(int row, int column) const;

    int rows_;
    int columns_;
    VTerm* terminal_;
    VTermScreen* screen_;
    std::vector<Cell> shown_;
    std::function<void(const char*, size_t)> replyWriter_;
    ScreenChanges totals_;
    long updates_ = 0;
    bool dirty_ = false;
};
