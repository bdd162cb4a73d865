#include "app/QxPaintWindowsInstall.h"

#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxBmpFileIODlg.h"
#include "app/QxImageFileBrowser.h"
#include "app/dialogs/Qx3DPaintBitmapPaintFrame.h"
#include "app/dialogs/QxPaintToolDlg.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/paint/QxPaintSessionStart.h"
#include "operations/QxOperationCommands.h"
#include "view/Qx3DViewManager.h"

#include <QPointer>
#include <QWidget>

namespace {

Qx3DViewManager*& installedPaintWindowViews() {
    static Qx3DViewManager* views = nullptr;
    return views;
}

// The paint frame's write dialog: BMP by default, in the last folder, which
// the chosen file's folder becomes.
bool choosePaintFrameImageToWrite(QWidget* parent, QString& path) {
    CMy3DViewApp* app = getApp();
    QString start;
    if (app != nullptr && !app->lastFolder.empty())
        start = QString::fromStdString(app->lastFolder) + u'/';
    QxBmpFileIODlg dialog(6, QStringLiteral("bmp"), false, parent, start,
                          QString::fromUtf16(Qx3DPaintBitmapPaintFrame::saveFilter), parent);
    return runFileDialogToLastFolder(dialog, path);
}

} // namespace

void installPaintWindows(QWidget* dialogParent, Qx3DViewManager& views) {
    installedPaintWindowViews() = &views;
    Qx3DPaintBitmapPaintFrame::fileDialogs() = {browseImageFile, choosePaintFrameImageToWrite};
    QPointer<QWidget> parent(dialogParent);
    Qx3DViewManager* manager = &views;
    installOptionWindow<QxPaintSessionHandler>([parent, manager](QxPaintSessionHandler& handler) {
        // The main window's texture list pane goes while painting runs.
        constexpr int textureListPane = 6;
        if (manager->isFramePaneVisible(textureListPane) && manager->framePaneShow)
            manager->framePaneShow(textureListPane, false);
        return openPaintToolDlg(handler, parent.data());
    });
    // The texture list (32998) stays disabled while painting runs.
    manager->textureEditingAllowed = [manager] {
        return manager->currentInteractionMode() != paintInteractionMode;
    };
    // Command 33007 starts mode 60 on the figures with paintable faces.
    installSpecialOperationStart(paintInteractionMode,
                                 [](CMy3DViewDoc& document, QxViewManagerServices& services) {
                                     return startPaintFromSelection(document, services);
                                 });
}

void removePaintWindows() {
    Qx3DViewManager*& views = installedPaintWindowViews();
    if (views == nullptr)
        return;
    // Painting ends while its windows' parent still exists.
    if (views->currentInteractionMode() == paintInteractionMode)
        views->resetToDefaultInteraction();
    views->textureEditingAllowed = nullptr;
    installSpecialOperationStart(paintInteractionMode, {});
    installOptionWindow<QxPaintSessionHandler>(nullptr);
    Qx3DPaintBitmapPaintFrame::fileDialogs() = {};
    views = nullptr;
}
