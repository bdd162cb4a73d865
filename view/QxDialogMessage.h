#pragma once
// Message boxes and the wait cursor that the views and every dialog above them
// share: a refused value or a failed step is shown through one replaceable
// handler, which tests replace to read the message while the dialog stays open.

#include <QString>

#include <functional>

class QWidget;

// Messages a dialog shows while it stays open (a value it refuses, an
// operation that failed). They go through one replaceable handler so tests
// can read them instead of answering a modal box.
using QxDialogMessageHandler = std::function<void(QWidget* parent, const QString& text)>;

// Shows `text` as a warning with an OK button (or hands it to the installed handler).
void showDialogMessage(QWidget* parent, const QString& text);

// Installs `handler` (an empty one restores the message box); returns the previous one.
QxDialogMessageHandler setDialogMessageHandler(QxDialogMessageHandler handler);

// Shows the wait cursor for its lifetime.
class QxWaitCursor {
public:
    QxWaitCursor();
    ~QxWaitCursor();
    QxWaitCursor(const QxWaitCursor&) = delete;
    QxWaitCursor& operator=(const QxWaitCursor&) = delete;
};
