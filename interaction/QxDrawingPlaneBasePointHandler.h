#pragma once
// Mode 24: moving the base point of every view's drawing plane, by dragging
// the axis manipulator shown there, by clicking a point (direct mode) or by
// typing it in "描画平面の基準点の移動". The planes keep their axes. OK, or
// being ended by another operation, leaves one undo step "描画平面の設定";
// Cancel puts the base point back.

#include "geometry/Qx3DTriangle.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"
#include "interfaces/QxInteractionHandler.h"

#include <memory>

class QxAxisManipulator;
class QxInteractionView;
class QxMaterial;
class QxOptionWindow;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxDrawingPlaneBasePointHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 24;

    explicit QxDrawingPlaneBasePointHandler(QxViewManagerServices& manager);
    ~QxDrawingPlaneBasePointHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    // Every view's plane moved to the world point with its own axes; the
    // arrow and the manipulator follow; the views are redrawn.
    void setBasePoint(const Qx3DPoint& world);

    QxDrawingPlaneBasePointForm& form() { return *baseForm; }
    const QxAxisManipulator& axisManipulator() const { return *manipulator; }
    const QxPointMarkerDrawer& arrowDrawer() const { return *arrow; }

private:
    std::unique_ptr<QxDrawingPlaneBasePointForm> baseForm;
    std::unique_ptr<QxOptionWindow> window;
    Qx3DTriangle openingFrame;
    QxMousePoint press;
    bool dragging = false;
    Qx3DPoint pressOrigin;
    std::unique_ptr<QxMaterial> arrowMaterial;
    std::unique_ptr<QxPointMarkerDrawer> arrow;
    QxViewManagerServices& manager;
    std::unique_ptr<QxAxisManipulator> manipulator;
};
