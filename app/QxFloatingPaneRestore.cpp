/*
 * Turns stored pane entries into a checked list and moves a stray window rectangle back to the
 * work area.
 */
#include "app/QxFloatingPaneRestore.h"

std::vector<QxFloatingPaneEntry> readFloatingPaneEntries(const QxProfileIntReader& read,
                                                         int paneCount) {
    std::vector<QxFloatingPaneEntry> entries;
    const int count = read("FloatingPane", "Count", 0);
    // Section numbers start at 1, and a Count of 0 or less gives an empty list.
    for (int j = 1; j <= count; ++j) {
        const std::string section = "FloatingPane_" + std::to_string(j);
        const int id = read(section, "ID", -1);
        if (id < 0 || id >= paneCount)
            continue;
        entries.push_back({id, read(section, "Visible", 0) == 1});
    }
    return entries;
}

QxPaneRect placeRestoredFloatingPane(const QxPaneRect& window, const QxPaneRect& workArea) {
    int left = window.left;
    int top = window.top;
    // With a work area from 0 to 1920, a window from 2000 to 2300 gets left 1620 and ends at 1920.
    if (window.right < workArea.left)
        left = workArea.left;
    else if (window.left > workArea.right)
        left = workArea.right - window.width();
    if (window.top < workArea.top)
        top = workArea.top;
    else if (window.top > workArea.bottom)
        top = workArea.bottom - window.height();
    return {left, top, left + window.width(), top + window.height()};
}
