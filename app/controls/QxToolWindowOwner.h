#pragma once
// Keeps a tool window a transient window of its owner (the main window), so
// that the window system stacks it above the owner. A tool window shown before
// its owner has a native window (a restart with it open) would otherwise get
// no owner at all and fall behind the owner at its first click; one shown
// before its owner is on the screen is mapped again once the owner is.

class QWidget;

// From now on, whenever `window` is shown or gets a new native window, its
// native window is made transient for `owner`'s (created first if need be).
// The watcher lives as long as `window`.
void keepToolWindowAboveOwner(QWidget& window, QWidget& owner);
