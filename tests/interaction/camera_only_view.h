/*
 * Implements the view interface with a camera and a stored drawing plane, and answers the rest
 * with fixed, neutral results: no mouse capture, no modifier keys, no hits and zero movement. The
 * client size is read from the camera's viewport, so a test sets the size there and the two can't
 * disagree. The vector, rotation and bounds calls zero their outputs, while the two pick calls
 * return false and leave theirs untouched.
 */
#pragma once
// A view that is only a camera: enough for the overlays' hit tests, which
// read nothing else of the view.

#include "geometry/QxCamera.h"
#include "geometry/Qx3DTriangle.h"
#include "interaction/QxInteractionView.h"

class QxCameraOnlyView : public QxInteractionView {
public:
    // Mutable because camera() is const yet returns a non-const reference, so the camera can be
    // changed through a const view.
    mutable QxCamera viewCamera;
    Qx3DTriangle plane;

    QxCamera& camera() const override { return viewCamera; }
    int clientWidth() const override { return viewCamera.viewportWidth; }
    int clientHeight() const override { return viewCamera.viewportHeight; }
    bool isShiftDown() const override { return false; }
    bool isCtrlDown() const override { return false; }
    void captureMouse() override {}
    void releaseMouseCapture() override {}
    bool hasMouseCapture() const override { return false; }
    void updateViewCursor() override {}
    bool get3DPointByMouse(Qx3DPoint&, Qx3DPoint&, int&, int&, int, int) override { return false; }
    void get3DVectorByMouseMove(Qx3DPoint& vector, int, int, const Qx3DPoint&) override {
        vector = Qx3DPoint(0, 0, 0);
    }
    void get3DRotationByMouseDrag(double& ax, double& ay, double& az, int, int, int, int, int,
                                  int, const Qx3DPoint&) override {
        ax = ay = az = 0.0;
    }
    const Qx3DTriangle& getDrawingPlane() const override { return plane; }
    void setDrawingPlane(const Qx3DTriangle& p) override { plane = p; }
    bool isDrawingPlaneShown() const override { return false; }
    // No band is ever made: the handle is null, and the update and remove calls below return false
    // for any handle.
    QxRubberBandHandle addRubberBandLine(int, int, int, int) override { return nullptr; }
    QxRubberBandHandle addRubberBand(const std::vector<std::pair<int, int>>&) override {
        return nullptr;
    }
    bool updateRubberBand(int, int, QxRubberBandHandle) override { return false; }
    bool removeRubberBand(QxRubberBandHandle) override { return false; }
    bool pickFigures(std::vector<std::int32_t>&, int, int, bool, int, int) override {
        return false;
    }
    void getViewBounds(double& maxX, double& minX, double& maxY, double& minY, double& maxZ,
                       double& minZ) const override {
        maxX = minX = maxY = minY = maxZ = minZ = 0.0;
    }
};
