#pragma once
// The dialog of one dialog type that a figure's or command's edit runs. The
// program installs one per type at start-up (not owned) and puts null back
// before it closes; tests install scripted ones. Null while none is
// installed: the edits that need it then change nothing.

template <class Dialog> Dialog*& installedDialog() {
    static Dialog* dialog = nullptr;
    return dialog;
}
