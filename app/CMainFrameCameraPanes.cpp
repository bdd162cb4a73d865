// The floating panes of the mini camera windows and their "CameraPane"
// entries in the profile.

#include "app/CMainFrame.h"

#include "app/QxProfile.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"

#include <QSettings>

#include <string>

Qx3DViewFramePane* CMainFrame::createCameraPane(int number) {
    const int id = cameraPaneIdBase + number;
    auto* framePane = new Qx3DViewFramePane(id, QStringLiteral("ミニ3D"), this);
    try {
        framePane->setProperty(cameraPaneIdProperty, id);
        // Hidden before it floats, as the other panes (CMainFrame::createPanes).
        framePane->hide();
        addDockWidget(Qt::RightDockWidgetArea, framePane);
        framePane->setFloating(true);
        framePane->setGeometry(50, 50, 150, 150);
        appendCameraPane(framePane);
    } catch (...) {
        // Memory ran out: no pane is left behind, listed or not (see
        // Qx3DViewManagerCameraWindows.cpp).
        manager->discardCameraPane(framePane);
        throw;
    }
    return framePane;
}

void CMainFrame::restoreCameraPanes(const QSettings& profile) {
    if (!cameraPanes.empty())
        return;
    const int count = profileInt(profile, "CameraPane", "Count", 0);
    for (int k = 1; k <= count; ++k) {
        const std::string section = "CameraPane_" + std::to_string(k);
        const int id = profileInt(profile, section.c_str(), "ID", 0);
        if (id == 0)
            continue;
        createCameraPane(id - cameraPaneIdBase);
    }
}

void CMainFrame::saveCameraPanes(QSettings& profile) const {
    int m = 0;
    for (const Qx3DViewFramePane* framePane : cameraPanes) {
        const bool windowShown =
            framePane->content() != nullptr && framePane->content()->isVisible();
        if (framePane->isHidden() && !windowShown)
            continue;
        ++m;
        const std::string section = "CameraPane_" + std::to_string(m);
        writeProfileInt(profile, section.c_str(), "ID", cameraPaneNumber(framePane) + cameraPaneIdBase);
    }
    writeProfileInt(profile, "CameraPane", "Count", m);
}
