#pragma once
// What the main window restores of its floating panes after the workspace
// layout: which panes the profile's "FloatingPane" sections name with their
// visibility, and where a restored floating window goes so that it can be
// reached in the desktop's work area.

#include <functional>
#include <string>
#include <vector>

struct QxPaneRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const QxPaneRect&) const = default;
};

struct QxFloatingPaneEntry {
    int id = -1;
    bool visible = false;
};

// Reads one integer of a profile section; `missing` when it is absent.
using QxProfileIntReader =
    std::function<int(const std::string& section, const char* entry, int missing)>;

// The entries "FloatingPane_1" … "FloatingPane_<Count>" in order; a section
// without "ID", or with an ID that names none of the `paneCount` panes, is
// skipped.
std::vector<QxFloatingPaneEntry> readFloatingPaneEntries(const QxProfileIntReader& read,
                                                         int paneCount);

// A window wholly left or right of the work area moves to its near side;
// one whose top edge lies above or below it moves to its top or bottom
// edge. The size stays.
QxPaneRect placeRestoredFloatingPane(const QxPaneRect& window, const QxPaneRect& workArea);
