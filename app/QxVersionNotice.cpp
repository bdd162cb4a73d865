/*
 * Creates a version check as a child of the frame and connects its result to the status bar before
 * starting it, deleting it again if start() returns false.
 */
#include "app/QxVersionNotice.h"

#include "app/Qx3DViewStatusBar.h"

#include <QMainWindow>

QxVersionCheck* startVersionCheck(QMainWindow& frame, QxVersionCheck::Settings settings) {
    auto* bar = qobject_cast<Qx3DViewStatusBar*>(frame.statusBar());
    if (bar == nullptr) {
        return nullptr;
    }
    auto* check = new QxVersionCheck(std::move(settings), &frame);
    QObject::connect(check, &QxVersionCheck::newVersionFound, bar,
                     &Qx3DViewStatusBar::showNewVersion);
    if (!check->start()) {
        delete check;
        return nullptr;
    }
    return check;
}
