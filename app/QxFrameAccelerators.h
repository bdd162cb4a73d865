#pragma once

#include <QKeyCombination>
#include <QKeySequence>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

// The main window's keyboard shortcuts: key → command id. The main frame
// fills the table and supplies the function that runs a command.
class QxFrameAcceleratorTable {
public:
    // Adds (or replaces) the command of the first key of the sequence.
    void add(const QKeySequence& key, int command);
    void clear();
    // The command bound to the key (the keypad flag is ignored).
    std::optional<int> find(QKeyCombination key) const;

    // Runs a command of the main window.
    std::function<void(int command)> runCommand;

private:
    std::vector<std::pair<QKeyCombination, int>> entries_;
};

// The table of the program's main window.
QxFrameAcceleratorTable& frameAcceleratorTable();

// Pre-translation of a key press in a modeless dialog. While the
// application's accelerator flag is on, a key of the main window's table
// posts its command and the call reports it handled; the key is delivered to
// the dialog as usual in any case, and the command runs after that (it may
// delete the dialog). Returns false, running nothing, while the
// flag is off (a numeric field has the focus) or for other keys.
bool translateFrameAccelerators(QWidget* dialog, QKeyEvent* event);

// Installs the pre-translation for the dialog's key presses (until the
// dialog is destroyed).
void installFrameAccelerators(QWidget* dialog);
