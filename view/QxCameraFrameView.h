#pragma once
// The view of a mini camera window: shows the picture of its own engine (own
// camera, own drawing thread) and turns that camera with the mouse through
// QxCameraViewControl. It never edits: no snapping, no selection, no mouse
// operation of the view manager.

#include "view/QxCameraViewControl.h"
#include "view/QxCameraViewHost.h"

#include <QImage>
#include <QWidget>

#include <memory>

class Qx3DViewManager;
class QxGLViewEngine;
class QMenu;

class QxCameraFrameView : public QWidget, public QxCameraViewHost {
    Q_OBJECT
public:
    QxCameraFrameView(Qx3DViewManager* manager, QWidget* parent = nullptr);
    ~QxCameraFrameView() override;

    QxGLViewEngine& engine() const { return *glEngine; }
    QxCameraViewControl& control() { return viewControl; }
    Qx3DViewManager* viewManager() const { return manager; }
    // The pop-up of menu 416; the frame fills it.
    void setContextMenu(QMenu* menu) { contextMenu = menu; }

    // ---- Operations of the frame's commands and of the view manager ----
    void fitToFigures();
    void fitToSelection();
    void copyMainViewCamera();
    void setViewAngles(double tiltA, double verticalB, double horizontalC);
    void toggleWireFrame();
    void toggleSelectionShown();
    void chooseEyePosition();
    // The drawing lock of the view manager for this window, and its freeze.
    void lockDrawing();
    void unlockDrawing();
    void beginUpdate();
    void endUpdate();
    // Draws a new frame at the next paint (a repaint at once for redrawNow).
    void invalidateFrame();
    void redrawNow();
    bool isFrameOwed() const { return frameInvalid; }
    // No thread could be started for drawing: the window tries again when it
    // is next shown or painted; whoever showed it says the shortage.
    bool isEngineShortOfThreads() const noexcept { return engineShortOfThreads; }

    // ---- QxCameraViewHost ----
    const QxCamera& camera() const override;
    int clientWidth() const override;
    int clientHeight() const override;
    bool setEngineViewAngles(double a1, double a2, double a3) override;
    void getViewBounds(double box[6]) const override;
    void setViewRangeByBox(const double box[6]) override;
    void setZoomAndPan(double zoom, double panX, double panY) override;
    void setProjection(bool perspective, double angleDegrees) override;
    RubberBandHandle addRubberBand(const Pixels& strip) override;
    void removeRubberBand(RubberBandHandle band) override;
    void captureMouse() override;
    void releaseMouse() override;
    void setCursor(QxCameraViewCursor cursor) override;
    void repaintNow() override;
    void showContextMenu(int x, int y) override;
    void showMessage(const std::u16string& text) override;
    int rotateEyeDirection() const override;
    bool exchangeRightAndMiddle() const override;
    bool reverseWheelZoom() const override;
    Qx3DPoint worldToUcsVector(const Qx3DPoint& v) const override;
    bool pickPointOnFigures(int x, int y, Qx3DPoint& point) override;
    void addTemporaryDrawer(QxDrawer* drawer) override;
    void removeTemporaryDrawer(QxDrawer* drawer) override;
    void redrawAll() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool createEngineContext();
    void loseCapture();
    QPoint devicePoint(const QPointF& logical) const;

    Qx3DViewManager* manager = nullptr;
    std::unique_ptr<QxGLViewEngine> glEngine;
    QxCameraViewControl viewControl{*this};
    QMenu* contextMenu = nullptr;
    bool engineInitialiseAttempted = false;
    bool engineShortOfThreads = false;
    bool engineRestartPosted = false;
    bool frameInvalid = true;
    bool painting = false;
    bool frozen = false;
    QImage frozenImage;
    bool mouseCaptured = false;
};
