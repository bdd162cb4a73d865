#pragma once
// The figure reproduction (mode 29, "図形の複製"): its window (338, the
// form QxFigureReproduceForm) takes the count and the four transformations,
// and clicks in the views fill the active page in: two points give the
// move, three points (centre, start, end) the rotation, a drag (with the
// axis manipulator restricting it) the scale factors and two points the
// mirror plane halfway between them. Arrows show the picked amounts, a box
// the scaled selection. "複製実行" makes the copies as one step.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxFigureReproduceForm.h"

#include <array>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxFigureReproduceBoxDrawer;
class QxMaterial;
class QxModelFigure;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxFigureReproduceHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 29;
    static constexpr int commandId = 33106;
    static constexpr int scaleCursorId = 165;

    QxFigureReproduceHandler(QxViewManagerServices& views, std::vector<QxModelFigure*> figures);
    ~QxFigureReproduceHandler() override;

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // The selection box's centre (user coordinates), components below 1e-8
    // as 0.
    Qx3DPoint getFigureCentre() const;
    // The drawers of the mode shown, the pick state back to 0.
    void refreshMode();
    // A world point picked in the active page's mode.
    void onPointPicked(const Qx3DPoint& point);

    QxFigureReproduceForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    int pickState() const { return pickState_; }
    bool dragging() const { return dragging_; }
    // Markers 1 (move), 2 and 3 (rotation arms), 4 (mirror), by index 0 … 3.
    const QxPointMarkerDrawer& marker(int index) const;
    const QxFigureReproduceBoxDrawer& boxDrawer() const { return *box_; }
    QxAxisManipulator& manipulator() { return *manipulator_; }
    // Maximum x, y, z, then minimum x, y, z (user coordinates).
    const std::array<double, 6>& selectionBox() const { return selectionBox_; }
    const std::vector<QxModelFigure*>& figures() const { return figures_; }
    const QxRubberBandHolder& rubberBand() const { return rubberBand_; }

private:
    void startScaleDrag(const QxMousePoint& point, QxInteractionView& view);
    void endScaleDrag(QxInteractionView& view);
    void scaleDragTo(const QxMousePoint& point, QxInteractionView& view);
    void showMarker(int index, const Qx3DPoint& from, const Qx3DPoint& to);
    void showValues();
    void run(const QxFigureReproduceValues& values);

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<QxModelFigure*> figures_;
    std::array<double, 6> selectionBox_{};
    std::unique_ptr<QxMaterial> material_;
    std::unique_ptr<QxFigureReproduceBoxDrawer> box_;
    std::array<std::unique_ptr<QxPointMarkerDrawer>, 4> markers_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    QxFigureReproduceForm form_;
    std::unique_ptr<QxOptionWindow> window_;
    bool windowMade_ = false;
    bool firstRefresh_ = true;
    int pickState_ = 0;
    Qx3DPoint point1_{0, 0, 0};
    Qx3DPoint point2_{0, 0, 0};
    QxFloat3 dragStartScale_{1, 1, 1};
    QxMousePoint pressPoint_;
    QxRubberBandHolder rubberBand_;
    bool dragging_ = false;
};

// Starts the reproduction on the selected whole figures (the user picks
// them when none is selected); while it runs, ends it.
void startFigureReproduce(QxViewManagerServices& views);
