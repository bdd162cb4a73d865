// The program's side of the File menu's prompts: the application's recent
// list and window title, the wait cursor and new processes of the program.

#include "app/QxQtDocumentPrompts.h"

#include "app/CMy3DViewApp.h"
#include "app/QxProfile.h"
#include "app/QxRecentFileMenu.h"
#include "view/Qx3DView.h"

#include <QGuiApplication>
#include <QSettings>

void QxQtDocumentPrompts::addRecentFile(const std::string& path) {
    CMy3DViewApp* app = getApp();
    if (app == nullptr || path.empty())
        return;
    app->recentFiles.add(path);
    if (const std::unique_ptr<QSettings> profile = openProfile())
        app->recentFiles.save(*profile);
    if (QxRecentFileMenu* menu = QxRecentFileMenu::of(app->mainFrame))
        menu->refresh();
}

void QxQtDocumentPrompts::rememberLastFolder(const std::string& folder) {
    if (CMy3DViewApp* app = getApp(); app != nullptr && !folder.empty())
        app->setLastFolder(folder);
}

void QxQtDocumentPrompts::documentPathChanged() {
    if (CMy3DViewApp* app = getApp()) {
        app->updateMainWindowTitle();
        // A crashed run's backups of the new name are offered once idle.
        app->scheduleAutosaveRecoveryOffer();
    }
}

void QxQtDocumentPrompts::setWaitCursor(bool on) {
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool QxQtDocumentPrompts::startNewProcess(const std::vector<std::string>& paths) {
    return openFilesInNewProcess(paths);
}
