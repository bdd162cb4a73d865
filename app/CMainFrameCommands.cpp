// Command routing of the main window: the selection wait, the render block,
// the history bar, the update rules, the shortcut gate and the auto-save
// timer.
//
// A command's shortage is said by OnCommand's guards, and nothing may leave
// them: the exception would go on through the action's frames in Qt, which
// are built without unwinding and leave their own state behind (the guard of
// QAction::activate keeps its hold on the action for ever). So the messages
// are made at start-up (telling must not allocate), and the box that says
// one, or the command states brought up to date after it, running out of
// memory in turn is given up: the states follow at the next input.

#include "app/CMainFrame.h"

#include "app/CMy3DViewApp.h"
#include "app/QxApplicationState.h"
#include "app/QxMainMenu.h"
#include "app/QxToolBarIcons.h"
#include "app/dialogs/QxCommandBusy.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxResourceShortage.h"
#include "figures/core/QxApplicationOptions.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

namespace {

const std::u16string outOfMemoryText = outOfMemoryMessage;
const std::u16string threadShortageText = threadShortageMessage;

// Replaces the first occurrence of `from` by `to` (same length).
void replaceFirst(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    const std::size_t at = text.find(from);
    if (at != std::u16string::npos)
        text.replace(at, from.size(), to);
}

// The wait cursor for as long as it lives.
class QxWaitCursor {
public:
    QxWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~QxWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    QxWaitCursor(const QxWaitCursor&) = delete;
    QxWaitCursor& operator=(const QxWaitCursor&) = delete;
};

// Claims every shortcut key for the focus widget while the accelerator flag
// is off, so that the window's shortcuts do not fire and the key press is
// delivered to the widget (a numeric input edit turns the flag off while it
// has the focus). Otherwise the frame's command states are brought up to
// date before the shortcut is looked up, as the update rules would be
// consulted for a key of the accelerator table. The end of every mouse click
// and key schedules one more update: mouse operations change the document
// without passing through a command.
class QxShortcutGate : public QObject {
public:
    explicit QxShortcutGate(CMainFrame* frame) : QObject(frame), frame_(frame) {
        qApp->installEventFilter(this);
    }
    ~QxShortcutGate() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            if (!applicationState().acceleratorEnabled) {
                event->accept();
                return true;
            }
            if (frame_->isActiveWindow())
                frame_->updateCommandStates();
        }
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            frame_->scheduleCommandStateUpdate();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMainFrame* frame_;
};

} // namespace

std::u16string swapMouseButtonWords(const std::u16string& text) {
    if (!getApplicationOptions().exchangeRightAndMiddleButton)
        return text;
    std::u16string swapped = text;
    replaceFirst(swapped, u"右クリック", u"中クリック");
    replaceFirst(swapped, u"右ドラッグ", u"中ドラッグ");
    return swapped;
}

// ---- Routing --------------------------------------------------------------------

bool CMainFrame::OnCommand(int id) {
    if (QxCommandBusy::active()) {
        // A command computes behind its progress window (and something ran
        // a nested event loop): nothing may reach its half-done edit.
        heldCommandIds.push_back(id);
        return true;
    }
    if (manager->waitingForSelection) {
        // The command ends the wait as cancelled and runs once the waiting
        // command has returned.
        manager->OnSelectionWaitEnded(1);
        postCommand(id);
        return true;
    }
    if (!commandsEnabled)
        return true;
    if (disabledCommands.count(id) != 0)
        return true;

    QPointer<CMainFrame> alive(this);
    bool ran = false;
    try {
        ran = commands().execute(id);
    } catch (const std::bad_alloc&) {
        // The command built its result aside (or took it back): the
        // document and its history are as they were before it.
        if (!alive)
            return true;
        sayShortage(outOfMemoryText);
        return false;
    } catch (const std::system_error& error) {
        // A thread the command needed could not start: taken back the same
        // way.
        if (!isThreadShortage(error))
            throw;
        if (!alive)
            return true;
        sayShortage(threadShortageText);
        return false;
    }
    if (!alive)
        return true;
    // What follows a command that ran (the history bar, the settings on
    // disk, the states) may run out of memory too: said here, for the
    // exception must not leave through the action's frames in Qt, which
    // are built without unwinding and would leave their own state behind.
    try {
        if (ran && !closing) {
            recordHistory(id);
            // An option a command changed is on disk before anything can crash.
            app.saveSettingsIfChanged();
        }
        updateCommandStates();
    } catch (const std::bad_alloc&) {
        sayShortage(outOfMemoryText);
    }
    return ran;
}

void CMainFrame::sayShortage(const std::u16string& text) {
    try {
        if (QxDocumentPrompts* prompts = doc.prompts())
            prompts->showError(text);
        updateCommandStates();
    } catch (const std::bad_alloc&) {
    }
}

void CMainFrame::postCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::enableCommand(int id, bool enable) {
    if (enable)
        disabledCommands.erase(id);
    else
        disabledCommands.insert(id);
    updateCommandStates();
}

void CMainFrame::updateCommandStates() {
    commandStateUpdatePending = false;
    // Commands registered since the last visit get their actions.
    if (actions.size() != commands().all().size())
        buildActions();
    auto apply = [this](int id, QAction* item) {
        const QxCommandState state = commands().state(id);
        // Click help enables every item; otherwise the render block, then the
        // commands switched off one by one.
        const bool enabled = QWhatsThis::inWhatsThisMode() ||
                             (commandsEnabled && state.enabled && disabledCommands.count(id) == 0);
        item->setEnabled(enabled);
        item->setCheckable(state.checked);
        item->setChecked(state.checked);
    };
    for (const auto& [id, item] : actions)
        apply(id, item);
    for (const auto& [id, item] : barButtons)
        apply(id, item);
}

void CMainFrame::scheduleCommandStateUpdate() {
    if (commandStateUpdatePending)
        return;
    commandStateUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (commandStateUpdatePending)
            updateCommandStates();
    });
}

void CMainFrame::installShortcutGate() {
    if (shortcutGate == nullptr)
        shortcutGate = new QxShortcutGate(this);
}

// ---- History bar ------------------------------------------------------------------

void CMainFrame::recordHistory(int id) {
    if (isExcludedFromHistory(id))
        return;
    const QxCommand* command = commands().find(id);
    if (command == nullptr || commandShortName(command->prompt, command->toolTip).empty())
        return;
    std::vector<int> ids;
    ids.reserve(historyIds.size() + 1);
    ids.push_back(id);
    for (int kept : historyIds)
        if (kept != id && ids.size() < static_cast<std::size_t>(historyLimit))
            ids.push_back(kept);
    rebuildHistoryBar(std::move(ids));
}

// The bar shows the old list or the new one whole: the new buttons are made
// and added after the old ones first (taken away again when memory runs
// out), then the list changes and the old buttons go.
void CMainFrame::rebuildHistoryBar(std::vector<int> ids) {
    QToolBar* bar = bars[5];
    // A copy of the bar's own list would share it: taking the old buttons
    // out would then copy it.
    const std::vector<QAction*> old = [bar] {
        const QList<QAction*> shown = bar->actions();
        return std::vector<QAction*>(shown.begin(), shown.end());
    }();
    std::vector<QAction*> made;
    made.reserve(ids.size());
    try {
        for (int id : ids) {
            const QxCommand* command = commands().find(id);
            if (command == nullptr)
                continue;
            made.push_back(new QAction(bar));
            QAction* button = made.back();
            button->setText(QString::fromStdU16String(
                historyCommandName(command->menuText, command->prompt, command->toolTip)));
            button->setIcon(toolBarIcon(id, isMouseOperationCommand(*command)));
            button->setData(id);
            button->setStatusTip(
                QString::fromStdU16String(commandStatusPrompt(command->prompt, command->toolTip)));
            connect(button, &QAction::triggered, this, [this, id] { OnCommand(id); });
            bar->addAction(button);
        }
    } catch (...) {
        for (QAction* button : made)
            delete button;
        throw;
    }
    historyIds = std::move(ids);
    for (QAction* button : old)
        delete button;
    refreshHistoryItemTexts();
}

std::vector<int> CMainFrame::historyCommands() const {
    return historyIds;
}

// ---- Auto-save ----------------------------------------------------------------------

void CMainFrame::startAutoSaveTimer() {
    autoSaveTimer.start(autoSaveTimerPeriodMs, this);
}

void CMainFrame::killAutoSaveTimer() {
    autoSaveTimer.stop();
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == autoSaveTimer.timerId()) {
        onAutoSaveTick();
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::onAutoSaveTick() {
    const QxApplicationOptions& options = getApplicationOptions();
    // Options changed outside the frame's commands (tool windows, panes).
    if (!closing && !QxCommandBusy::active())
        app.saveSettingsIfChanged();
    // Ticks while the document may not be saved (autosave off, a load
    // running, an operation that forbids it) are not counted.
    if (manager->getActiveView() == nullptr || QxCommandBusy::active() ||
        !doc.isAutoSaveAllowed())
        return;
    ++app.autoSaveMinuteCount;
    if (static_cast<unsigned>(app.autoSaveMinuteCount) <
        static_cast<unsigned>(options.autoSaveInterval))
        return;
    app.autoSaveMinuteCount = 0;
    QxWaitCursor wait;
    setStatusMessage(u"自動保存中...");
    // The backups keep every generation when the write fails and the
    // document's prompts show the failure in the status bar (it stays there
    // until the next message), and the first of a run of failures in a box.
    // A failure the backups do not catch ends here in the status bar.
    bool saved = false;
    try {
        saved = doc.autoSave();
    } catch (const std::exception&) {
        setStatusMessage(u"自動保存に失敗しました。");
    }
    if (saved)
        showIdleMessage();
}
