#pragma once
// The face division (mode 67, "面の分割") of subdivision surfaces: the
// control vertices of the listed surfaces' selected faces (every vertex of a
// surface selected whole) are pickable markers. Two left clicks on two
// vertices of one face divide it by a new edge; a right click on an edge
// deletes it, merging its faces. Each change is one step "面の分割"; undo is
// refused until the first change and never goes below the history at the
// start. A double click ends the operation. Picks run while the drawing is
// locked; every change of a surface runs under the counted drawing lock.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxRubberBandHolder.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxSDivVertexMarker;
class QxUndoRecord;
class QxViewManagerServices;

class QxFaceDivisionHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 67;
    static constexpr int cursorId = 168;

    explicit QxFaceDivisionHandler(QxViewManagerServices& views);
    ~QxFaceDivisionHandler() override;

    // The listed subdivision surfaces get their vertex markers.
    void setFigures(const std::vector<int>& figureIndices);
    void rebuildVertexMarkers();

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onAfterUndo() override { rebuildVertexMarkers(); }
    void onAfterRedo() override { rebuildVertexMarkers(); }
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    std::size_t markerCount() const { return markers_.size(); }
    const QxSDivVertexMarker& marker(std::size_t k) const { return *markers_[k]; }
    bool firstVertexChosen() const { return firstChosen_; }
    int firstMarker() const { return firstMarker_; }
    bool bandShown() const { return band_.shown(); }

private:
    void createMarkers();
    void changed(QxUndoRecord* record);

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    bool firstEditPending_ = true;
    std::vector<QxModelFigure*> figures_;
    std::vector<std::unique_ptr<QxSDivVertexMarker>> markers_;
    QxRubberBandHolder band_;
    bool firstChosen_ = false;
    int firstMarker_ = -1;
};

// What command 33173 hands over: the operation starts through the view
// manager's start call with markers on the listed subdivision surfaces.
bool startFaceDivision(QxViewManagerServices& views, const std::vector<int>& figureIndices);
