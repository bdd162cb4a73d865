/*
 * A 10 ms timer calls answer(), which also runs inside the event loop of a blocking exec() and so
 * can end it. Messages, process starts and opened addresses go to handlers that only append to
 * `events`. The constructor installs these handlers and the destructor takes them out again.
 */
#include "tests/app/walk/command_walk_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

namespace commandWalk {

namespace {

constexpr const char* answersUrlSchemes[] = {"http", "https", "file", "mailto"};

// The box's escape button, else its rejecting or "no" button, else its only
// button, else a reject.
void cancelMessageBox(QMessageBox& box) {
    // Clicking the button, instead of rejecting the box, lets exec() return that button's value,
    // such as No.
    if (QAbstractButton* escape = box.escapeButton()) {
        escape->click();
        return;
    }
    for (QAbstractButton* button : box.buttons()) {
        const QMessageBox::ButtonRole role = box.buttonRole(button);
        if (role == QMessageBox::RejectRole || role == QMessageBox::NoRole) {
            button->click();
            return;
        }
    }
    if (box.buttons().size() == 1) {
        box.buttons().front()->click();
        return;
    }
    box.reject();
}

std::string className(const QObject& object) {
    return object.metaObject()->className();
}

} // namespace

UserStandIn::UserStandIn(Qx3DViewManager& manager) : manager_(manager) {
    connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    timer_.setInterval(10);
    timer_.start();
    previousMessages_ = setDialogMessageHandler([this](QWidget*, const QString& text) {
        events.push_back("message: " + text.toStdString());
    });
    // The starter returns true, so the caller goes on as if the process had started.
    previousStarter_ =
        setNewProcessStarterForTests([this](const QString& program, const QStringList& arguments) {
            events.push_back("process: " + program.toStdString() + " " +
                             arguments.join(u' ').toStdString());
            return true;
        });
    // Qt calls the handler by its name, so openUrl has to stay a slot with exactly this name.
    for (const char* scheme : answersUrlSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

UserStandIn::~UserStandIn() {
    for (const char* scheme : answersUrlSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    setNewProcessStarterForTests(previousStarter_);
    setDialogMessageHandler(previousMessages_);
    // The QPointer is null if the guarded window was destroyed first.
    if (guarded_)
        guarded_->removeEventFilter(this);
}

void UserStandIn::guardClose(QWidget& window) {
    guarded_ = &window;
    window.installEventFilter(this);
}

bool UserStandIn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == guarded_ && event->type() == QEvent::Close) {
        events.push_back("close of the main window");
        // Ignoring the event makes QWidget::close() return false; returning true keeps the event
        // from the window's own handler.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void UserStandIn::answer() {
    // One call deals with one thing at most, the selection wait first, then a popup, then a modal
    // window; what remains is left to the next tick.
    if (manager_.waitingForSelection) {
        events.push_back("selection wait");
        manager_.OnSelectionWaitEnded(1);
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        events.push_back("popup " + className(*popup));
        popup->close();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window that is not visible yet is left for a later tick.
    if (modal == nullptr || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        events.push_back("message box: " + box->text().toStdString());
        cancelMessageBox(*box);
        return;
    }
    events.push_back("dialog " + className(*modal) + ": " + modal->windowTitle().toStdString());
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void UserStandIn::openUrl(const QUrl& url) {
    events.push_back("web page: " + url.toString().toStdString());
}

} // namespace commandWalk
