#pragma once
// Keeps a tool window a transient window of its owner (the main window), so
// that the window system stacks it above the owner. A tool window shown before
// its owner has a native window (a restart with it open) would otherwise get
// no owner at all and fall behind the owner at its first click; one shown
// before its owner is on the screen is raised once the owner is mapped.
//
// Under X11 the window is announced to the window manager as transient for
// the program's window group (WM_TRANSIENT_FOR the root window, the group
// being the program's client leader) rather than for the owner itself: the
// manager stacks it above every main window of the program, whichever of the
// two it took first, and minimising it minimises it alone (managers iconify a
// window's whole chain of direct owners with it).

class QWidget;

// From now on, whenever `window` is shown or gets a new native window, its
// native window is made transient for `owner`'s (created first if need be).
// The watcher lives as long as `window`.
void keepToolWindowAboveOwner(QWidget& window, QWidget& owner);
