// The offer of a crashed run's autosave backups, made once the program is
// idle: not inside a load's progress window, a command or another dialog.

#include "app/CMy3DViewApp.h"

#include "app/CMainFrame.h"
#include "app/dialogs/QxCommandBusy.h"
#include "document/CMy3DViewDoc.h"

#include <QApplication>
#include <QTimer>

namespace {

constexpr int busyRetryMilliseconds = 200;

} // namespace

void CMy3DViewApp::scheduleAutosaveRecoveryOffer() {
    if (recoveryOfferScheduled || mainFrame == nullptr || document == nullptr ||
        !document->autosaveBackups().hasCrashedBackups())
        return;
    recoveryOfferScheduled = true;
    QTimer::singleShot(0, mainFrame, [this] {
        recoveryOfferScheduled = false;
        // Nothing is asked once the program is shutting down: the backups
        // stay for the next start.
        if (document == nullptr || !document->autosaveBackups().hasCrashedBackups() ||
            mainFrame->isClosing())
            return;
        if (document->isLoadRunning() || QxCommandBusy::active() ||
            QApplication::activeModalWidget() != nullptr || !mainFrame->isVisible()) {
            recoveryOfferScheduled = true;
            QTimer::singleShot(busyRetryMilliseconds, mainFrame, [this] {
                recoveryOfferScheduled = false;
                scheduleAutosaveRecoveryOffer();
            });
            return;
        }
        document->offerAutosaveRecovery();
        updateMainWindowTitle();
        if (mainFrame != nullptr)
            mainFrame->updateCommandStates();
    });
}
