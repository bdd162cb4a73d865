// The application object's option services: the workspace prepared at
// start-up, the reset of every option to its default, the auto-save switch
// and the three commands of "設定 > すべての設定" (reset, import, export).

#include "app/CMy3DViewApp.h"

#include "app/CMainFrame.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/QxApplicationState.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/QxRenderWindowStartup.h"
#include "app/QxSettingsCommands.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "figures/core/QxFigureServices.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QStandardPaths>

#include <utility>

namespace {

QxSettingsPathChooser& pathChooser() {
    static QxSettingsPathChooser chooser;
    return chooser;
}

// The settings file dialog: filter, extension and start folder of both
// commands.
std::optional<std::string> chooseSettingsPath(bool open, const std::string& startFolder,
                                              QWidget* parent) {
    if (pathChooser())
        return pathChooser()(open, startFolder);
    Qx3DViewFileDialog dialog(open, QStringLiteral("xml"), QString::fromStdString(startFolder),
                              QStringLiteral("KalvenModeller設定ファイル (*.xml)|*.xml||"), nullptr,
                              parent);
    if (!open)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void setShowAxes(Qx3DViewManager& manager, bool on) {
    if (manager.showAxes != on && manager.doc != nullptr)
        manager.doc->setSceneChanged();
    manager.showAxes = on;
}

// Steps 3 to 6 of the reset, the view side: display switches, the main
// view's camera and its eye, frame and metaball-surface display.
void resetViewDisplay(Qx3DViewManager& manager) {
    manager.setDrawBackFaces(true);
    manager.setWireFrameDrawing(false);
    manager.setFigureDirectionDrawing(false);
    manager.setTransparencyDrawing(true);
    manager.showSelectionInAllViews();
    manager.setTextureDrawing(true);
    manager.setBackgroundImageDrawing(false);
    manager.setBackgroundImageFit(true);

    setShowAxes(manager, true);
    manager.setDraw3DCursor(true);
    Qx3DView* main = manager.getMainView();
    if (main != nullptr) {
        if (!main->isDrawingPlaneShown() && manager.doc != nullptr)
            manager.doc->setSceneChanged();
        main->setDrawingPlaneShown(true);

        // Perspective with angle 20; the free 3D view ends parallel.
        if (main->engine != nullptr) {
            main->setPerspectiveOn(20.0);
            if (main->viewType == 6)
                main->setPerspective(false, 20.0);
        }
        main->eyeFixed = false;
        main->showRenderFrame = false;
    }
    manager.showMetaSurface = true;
}

// Steps 7 to 13 of the reset: camera windows, drawing, movement and
// rotation restrictions, placement references, mouse, grid, light, colours.
void resetViewBehaviour(Qx3DViewManager& manager) {
    Qx3DView* main = manager.getMainView();
    manager.setMaxCameraWindows(5);
    manager.setDrawAllAtOnce(true);
    manager.setDrawingNumberAtOnce(10000);
    manager.eyeRotationMode = 0;

    if (main != nullptr) {
        main->moveRestriction = 16;
        main->specifiedDirection = Qx3DPoint(0, 0, 1);
        main->specifiedAxis = Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 10));
        main->specifiedPoint = Qx3DPoint(0, 0, 0);
        main->rotationRestriction = 15;
        main->specifiedRotationAxis = Qx3DPoint(0, 0, 1);
    }
    for (const auto& view : manager.views()) {
        if (view == nullptr)
            continue;
        view->moveStepInverted = false;
        view->moveStep = 5.0;
        view->rotationStepInverted = false;
        view->rotationStep = 15.0;
        view->setPositionByFigure(true, 0);
        view->setPositionByDrawingPlane(true, 0);
        view->setPositionByCursor(false, 1);
    }

    QxApplicationOptions& options = getApplicationOptions();
    options.exchangeRightAndMiddleButton = false;
    options.reverseWheelZoom = false;

    for (const auto& view : manager.views())
        if (view != nullptr)
            view->setGrid(5.0, 80);

    // The editing light: fixed (no headlight), rotateY −45 and rotateZ 0.
    if (main != nullptr && main->engine != nullptr)
        manager.setEditLight(0.0f, -45.0f, false);
    else
        manager.editHeadlight = false;

    manager.setBackgroundColor(0.0f, 0.0f, 0.0f);
    manager.setSelectionColor(packRgb(0, 128, 255));
    manager.setPartSelectionColor(packRgb(255, 0, 0));
    manager.setControlPointColor(packRgb(255, 0, 0));
    manager.resetSelectedControlPointColor();
    manager.setFigureFrameColor(packRgb(255, 128, 0));
    if (main != nullptr)
        main->renderFrameColour = packRgb(255, 0, 0);
}

// Step 14: the application's own options of the reset (the fields that the
// reset leaves alone keep their values).
void resetApplicationOptions(QxApplicationOptions& options) {
    const QxApplicationOptions defaults;
    options.axisColorX = defaults.axisColorX;
    options.axisColorY = defaults.axisColorY;
    options.axisColorZ = defaults.axisColorZ;
    options.metaballAxisColorX = defaults.metaballAxisColorX;
    options.metaballAxisColorY = defaults.metaballAxisColorY;
    options.metaballAxisColorZ = defaults.metaballAxisColorZ;
    options.jointColor = defaults.jointColor;
    options.controlPointAnimationColor = defaults.controlPointAnimationColor;
    options.drawingPlaneColor = defaults.drawingPlaneColor;
    options.pointRect = defaults.pointRect;
    options.pointSize = defaults.pointSize;
    options.controlPointCube = defaults.controlPointCube;
    options.controlPointThisSide = defaults.controlPointThisSide;
    options.jointThisSide = defaults.jointThisSide;
    options.arcDivAngle = defaults.arcDivAngle;
    for (int k = 0; k < 3; ++k) {
        options.initialCursorCenter[k] = defaults.initialCursorCenter[k];
        options.initialCursorSize[k] = defaults.initialCursorSize[k];
        options.drawingAreaMinimal[k] = defaults.drawingAreaMinimal[k];
        options.drawingAreaMaximal[k] = defaults.drawingAreaMaximal[k];
    }
    options.multiSample = false;
    options.autoSaveInterval = defaults.autoSaveInterval;
    options.autoSaveFileNumber = defaults.autoSaveFileNumber;
    setDrawFigureUpdateAfterMoving(false);
}

// The document's prompts (tests script them), else the application's own.
QxDocumentPrompts* promptsOf(CMy3DViewApp& app) {
    if (app.document != nullptr && app.document->prompts() != nullptr)
        return app.document->prompts();
    return app.prompts.get();
}

} // namespace

void setSettingsPathChooser(QxSettingsPathChooser chooser) {
    pathChooser() = std::move(chooser);
}

void CMy3DViewApp::prepareWorkspace() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty())
        setLastFolder(desktop.toStdString());
    assignInputEditTipTexts();
    if (viewManager == nullptr)
        return;
    viewManager->createViews();
    // Every document starts with the world system as its first coordinate
    // system; it needs nothing beyond the document knowing its view manager,
    // which createViews has done.
    if (document != nullptr && document->viewManager() == nullptr)
        document->setViewManager(viewManager);
    // Steps 5 and 7: the render window, hidden, 640 × 480, centred on the
    // screen; the view manager keeps it.
    createRenderWindow(*this);
    QxAnimationSettings& animation = viewManager->animationSettings();
    animation.imageWidth = 320;
    animation.imageHeight = 240;
    viewManager->refreshGroupAndAnimationWindows();
}

void CMy3DViewApp::resetSettings() {
    const QxDrawingLock lock(viewManager);
    QxApplicationOptions& opts = options();

    if (document != nullptr)
        document->exchangeOptions.resetToDefaults();
    if (viewManager != nullptr)
        resetViewDisplay(*viewManager);
    if (document != nullptr) {
        document->metaSurfacePhongShading = true;
        document->metaSurfaceSpecular = true;
        document->metaballs().setMetaSurfaceVoxelSize(2.0f);
    }
    if (viewManager != nullptr) {
        resetViewBehaviour(*viewManager);
    } else {
        opts.exchangeRightAndMiddleButton = false;
        opts.reverseWheelZoom = false;
    }

    resetApplicationOptions(opts);
    if (viewManager != nullptr)
        viewManager->setControlPointSize(8);

    setAutoSaveEnabled(true);

    opts.commandHistoryInfinite = true;
    opts.commandHistoryMaxNumber = 20;
    if (document != nullptr) {
        document->applyHistorySettings();
        document->savePreview = true;
    }

    // The image size through the render window (its image and window
    // follow), then the other render options directly.
    if (viewManager != nullptr) {
        viewManager->setRenderImageSize(640, 480);
        viewManager->renderSettings().resetToDefaults();
    }
}

void CMy3DViewApp::setAutoSaveEnabled(bool on) {
    QxApplicationOptions& opts = options();
    if (opts.autoSaveEnabled == on)
        return;
    autoSaveMinuteCount = 0;
    if (mainFrame != nullptr) {
        if (opts.autoSaveEnabled)
            mainFrame->killAutoSaveTimer();
        if (on)
            mainFrame->startAutoSaveTimer();
    }
    opts.autoSaveEnabled = on;
}

void CMy3DViewApp::onResetAllSettings() {
    QxDocumentPrompts* ask = promptsOf(*this);
    if (ask == nullptr || !ask->askYesNo(resetSettingsQuestion))
        return;
    resetSettings();
    if (viewManager != nullptr)
        viewManager->redraw(false);
}

void CMy3DViewApp::onImportSettings() {
    const std::optional<std::string> path = chooseSettingsPath(true, lastFolder, mainFrame);
    if (!path)
        return;
    if (readSettingsXml(*path))
        return;
    QxDocumentPrompts* tell = promptsOf(*this);
    if (tell != nullptr)
        tell->showError(importSettingsFailure);
}

void CMy3DViewApp::onExportSettings() {
    const std::optional<std::string> path = chooseSettingsPath(false, lastFolder, mainFrame);
    if (!path)
        return;
    if (writeSettingsXml(*path))
        return;
    QxDocumentPrompts* tell = promptsOf(*this);
    if (tell != nullptr)
        tell->showError(exportSettingsFailure);
}
