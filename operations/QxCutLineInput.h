#pragma once
// The cutting line of the cut tools: pixel points given in one editing view
// with the left button (clicks, or a drag that adds a point every 4 pixels),
// the last one dropped with the right button. Shift keeps a new point to
// eight directions from the last one; with the grid option the points snap
// to the drawing plane's grid nodes. An XOR band shows the points and a last
// vertex that follows the mouse. A press in another view starts the line
// again there.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

#include <functional>
#include <vector>

class QxCutLineInput {
public:
    QxCutLineInput() = default;
    QxCutLineInput(const QxCutLineInput&) = delete;
    QxCutLineInput& operator=(const QxCutLineInput&) = delete;
    ~QxCutLineInput() { removeBand(); }

    void press(const QxMousePoint& point, QxInteractionView& view);
    void release() { buttonDown_ = false; }
    void move(const QxMousePoint& point, QxInteractionView& view);
    void dropLastPoint(QxInteractionView& view);
    // A repaint of the line's view erased the band.
    void forgetBand(QxInteractionView& view);
    void removeBand();
    void clearPoints();

    // The pick rays of the points as near and far point pairs; a closed line
    // of three points or more repeats its first point.
    std::vector<Qx3DPoint> rays(bool closeLine) const;

    std::size_t pointCount() const { return xs_.size(); }
    double pointX(std::size_t k) const { return xs_[k]; }
    double pointY(std::size_t k) const { return ys_[k]; }
    QxInteractionView* lineView() const { return lineView_; }
    bool bandShown() const { return band_ != nullptr; }

    // Whether points snap to the drawing plane's grid.
    bool snapToGrid = false;
    // Told when the line reaches two points (true) or falls below them.
    std::function<void(bool)> enableCut;

private:
    bool pointAt(const QxMousePoint& point, QxInteractionView& view, double& x, double& y) const;
    bool farFromLast(double x, double y) const;
    void append(double x, double y);
    void restartIn(QxInteractionView& view, double x, double y);
    void tellCut(bool on) const;

    std::vector<double> xs_;
    std::vector<double> ys_;
    QxRubberBandHandle band_ = nullptr;
    QxInteractionView* lineView_ = nullptr;
    bool buttonDown_ = false;
};

// The pixel moved onto the nearest node of the view's drawing-plane grid;
// false when its pick ray misses the plane.
bool snapPixelToDrawingGrid(QxInteractionView& view, double& x, double& y);
