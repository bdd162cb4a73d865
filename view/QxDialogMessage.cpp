/*
 * Routes messages to one process-wide handler, or to a modal warning box while none is installed,
 * and ties the wait cursor to an object's lifetime.
 */
#include "view/QxDialogMessage.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QxDialogMessageHandler& installedHandler()
{
    static QxDialogMessageHandler handler;
    return handler;
}

} // namespace

void showDialogMessage(QWidget* parent, const QString& text)
{
    if (const QxDialogMessageHandler& handler = installedHandler()) {
        handler(parent, text);
        return;
    }
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}

QxDialogMessageHandler setDialogMessageHandler(QxDialogMessageHandler handler)
{
    QxDialogMessageHandler previous = std::move(installedHandler());
    // Assigned right after the move, since a moved-from function has an unspecified state.
    installedHandler() = std::move(handler);
    return previous;
}

QxWaitCursor::QxWaitCursor()
{
    // Qt stacks override cursors, so nested objects unwind correctly.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

QxWaitCursor::~QxWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
