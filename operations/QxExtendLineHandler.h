#pragma once
// The line extension (mode 65, "線の延長"): every free end of the selected
// segments, open polylines, open curves and arcs gets a handle. A picked end
// is dragged along its line (an arc end changes the angle), moved by the
// typed distance with "適用", or released over a face to reach that face's
// plane. A curve end grows a straight piece shown by a white guide until it
// is committed. Each end's change becomes one step "線の延長" when another
// end is picked or the operation ends; undo cannot go below the history at
// the start while it runs. Every change of a figure runs under the counted
// drawing lock.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxArc.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxExtendLineForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxControlPoint;
class QxLineSegmentFigure;
class QxMaterial;
class QxModelFigure;
class QxViewManagerServices;

class QxExtendLineHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 65;
    static constexpr int cursorId = 168;

    explicit QxExtendLineHandler(QxViewManagerServices& views);
    ~QxExtendLineHandler() override;

    // The end markers of the listed figures (called once, by the command).
    void createEndMarkers(const std::vector<int>& figureIndices);

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    // The selected end moves to the world point along its line.
    void moveSelectedEnd(const Qx3DPoint& target);
    // "適用": the window's value from the position at selection.
    void applyDialogValue();
    // The selected end's change becomes a step; true when a curve's shape
    // was replaced (the views are then redrawn whole).
    bool commitExtension();
    // Every curve guide collapses onto its curve's end (after an undo).
    void refreshCurveGuides();

    QxExtendLineForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    std::size_t markerCount() const { return markers_.size(); }
    const QxControlPoint& marker(std::size_t k) const { return *markers_[k]; }
    Qx3DPoint markerPosition(std::size_t k) const;
    int selectedMarker() const { return selected_; }
    bool pending() const { return pending_; }
    bool dragging() const { return dragging_; }

private:
    void press(const QxMousePoint& point, QxInteractionView& view);
    void release(const QxMousePoint& point, QxInteractionView& view);
    void addMarker(std::unique_ptr<QxControlPoint> marker, int endNumber,
                   const Qx3DPoint& direction, int figurePosition,
                   std::unique_ptr<QxLineSegmentFigure> guide);
    QxModelFigure* selectedFigure() const;
    int selectedType() const;
    QxArc* selectedArc() const;
    bool isStartMarker() const;
    void dragLineEnd(const QxMousePoint& point, QxInteractionView& view);
    void dragArcEnd(const QxMousePoint& point, QxInteractionView& view);
    void releaseOnFace(const QxMousePoint& point, QxInteractionView& view);
    // Sets the selected arc's start and angle under the lock.
    void setArc(const Qx3DPoint& start, double angle);
    double signedDistance(const Qx3DPoint& target) const;

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    QxExtendLineForm form_;
    std::vector<int> figures_;
    std::vector<std::unique_ptr<QxControlPoint>> markers_;
    std::vector<std::unique_ptr<QxLineSegmentFigure>> guides_;
    std::vector<Qx3DPoint> directions_;
    std::vector<int> endNumbers_;
    std::vector<int> markerFigures_;
    std::unique_ptr<QxMaterial> guideMaterial_;
    int selected_ = -1;
    Qx3DPoint dragOrigin_{0, 0, 0};
    Qx3DPoint positionAtSelection_{0, 0, 0};
    Qx3DPoint currentPosition_{0, 0, 0};
    bool pending_ = false;
    QxArc arcAtSelection_{Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), 0.0};
    QxRubberBandHolder band_;
    bool dragging_ = false;
    QxMousePoint pressPoint_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What command 33213 hands over: the operation starts through the view
// manager's start call with end markers on the listed usable figures.
bool startExtendLine(QxViewManagerServices& views, const std::vector<int>& figureIndices);
