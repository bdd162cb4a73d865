#pragma once
// "コントロールパネル": the control panel in a docking pane of the main frame.
// Drags over it turn, zoom and pan the main editing view's camera or move
// every view's drawing plane, without touching the main view itself; its
// drawing area shows a frame of the view manager's proportions and an axis
// indicator of the main view's direction.

#include "geometry/Qx3DTriangle.h"
#include "view/QxToolWindows.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QxCtrlLayout;
class Qx3DViewManager;

class QxViewpointExRdDlg : public QWidget, public QxViewpointWindow {
    Q_OBJECT
public:
    // The modes of the radio group 1499, 1484, 1485, 1502.
    enum Mode { rotateMode = 0, zoomMode = 1, zoomMoveMode = 2, planeMode = 3 };

    // Created hidden, in the mode the last panel had when it was destroyed.
    explicit QxViewpointExRdDlg(QWidget* parent = nullptr);
    ~QxViewpointExRdDlg() override;

    // Binds the panel to the view manager; without one it paints nothing and
    // its drags act on nothing.
    void setViewManager(Qx3DViewManager* manager);
    Qx3DViewManager* viewManager() const { return manager_; }

    bool isShown() const override { return isVisible(); }
    // Paints the drawing area at once.
    void repaintIndicator() override;

    int mode() const { return mode_; }
    // Selects a mode as its radio button does (0 … 3; others are ignored).
    void setMode(int mode);
    // The process-wide mode a new panel starts in (0 before any panel went).
    static int lastPanelMode();

    // The drawing area (control 1085) in the panel's pixels.
    QRect drawingArea() const;
    // What the last paint drew into the drawing area (frame and indicator).
    const QImage& areaPicture() const { return areaPicture_; }
    bool isDragging() const { return dragging_; }
    // The counts of screen widths and heights the cursor wrapped by so far.
    int wrapCountX() const { return wrapX_; }
    int wrapCountY() const { return wrapY_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintArea();
    QPoint effectivePosition(const QPoint& delivered) const;
    void wrapCursor(const QPoint& global);
    void rotateTo(const QPoint& position);
    void zoomTo(const QPoint& position);
    void panTo(const QPoint& position);
    void movePlaneTo(const QPoint& position);
    void zoomRelease(const QPoint& position, bool left);
    QSize managerSize() const;

    Qx3DViewManager* manager_ = nullptr;
    int mode_ = rotateMode;
    bool cursorWrap_ = false;
    int wrapX_ = 0;
    int wrapY_ = 0;
    std::unique_ptr<QxCtrlLayout> layout_;
    QButtonGroup* modes_ = nullptr;
    QWidget* area_ = nullptr;
    QImage areaPicture_;
    QPoint last_;
    QPoint start_;
    bool dragging_ = false;
    bool leftDrag_ = false;
    double startZoom_ = 1.0;
    double startPan_[2] = {0.0, 0.0};
    double startAngles_[3] = {0.0, 0.0, 0.0};
    Qx3DTriangle startPlane_;
    // Maximum x, y, z, then minimum x, y, z.
    double startBox_[6] = {0, 0, 0, 0, 0, 0};
};
