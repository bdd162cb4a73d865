#pragma once
// The gesture of the part selection: press, rectangle band, release. On the
// release one pick drawer per part of every pickable figure is made and
// shown as the views' temporary drawers, the selection pass runs over them,
// the hits are filtered and applied as one undo entry "図形の一部分を選択"
// or "図形の部分選択を解除", and the drawers go again. The part selection
// operation and the part mode of the selection before a command share it;
// the latter's rules are switched on by `waitRules`.

#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "view/QxPartPickDrawers.h"

#include <functional>
#include <memory>
#include <vector>

class QxSelectionOperationServices;

class QxPartSelectionGesture {
public:
    struct Rules {
        // The selection before a command's variant: Ctrl keeps, drawers also
        // for figures of locked groups (added one by one), accepted part
        // types only, the deselect-all step over hidden figures too.
        bool waitRules = false;
        std::vector<int> partTypes;
        bool anyType = true;
        // Runs after an applied change instead of the part rule of the
        // material windows.
        std::function<void()> afterChange;
    };

    QxPartSelectionGesture(QxSelectionOperationServices& services, Rules rules);
    ~QxPartSelectionGesture();
    QxPartSelectionGesture(const QxPartSelectionGesture&) = delete;
    QxPartSelectionGesture& operator=(const QxPartSelectionGesture&) = delete;

    bool isButtonDown() const { return leftDown_ || rightDown_; }
    void press(const QxMousePoint& point, QxInteractionView& view, bool left);
    void move(const QxMousePoint& point, QxInteractionView& view);
    void release(const QxMousePoint& point, QxInteractionView& view, bool left,
                 bool onlySelected, bool frontOnly);
    // Capture lost: band removed and flags cleared (the capture is left).
    void cancel();
    // A mode switch: the capture released when a button is down, flags
    // cleared, band removed.
    void drop();
    void removeBand();
    bool bandShown() const { return band_ != nullptr; }

    // The drawers of every pickable part, installed in the views.
    void buildPickDrawers();
    void clearPickDrawers();
    std::size_t pickDrawerCount() const { return drawers_.size(); }

    // The hits (drawer names) kept after the filters, as (figure index, part
    // index) pairs in hit order. viewDirection is used with frontOnly.
    void filterHits(const std::vector<std::int32_t>& names, bool onlySelected, bool frontOnly,
                    const Qx3DPoint& viewDirection, std::vector<int>& figureIndices,
                    std::vector<int>& partIndices) const;

private:
    void apply(const std::vector<int>& figureIndices, const std::vector<int>& partIndices,
               bool select, bool keep, bool onlySelected);
    bool acceptsType(int type) const;

    QxSelectionOperationServices& services_;
    Rules rules_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    QxMousePoint press_;
    QxRubberBandHandle band_ = nullptr;
    QxInteractionView* bandView_ = nullptr;
    QxInteractionView* captureView_ = nullptr;
    std::vector<std::unique_ptr<QxPartPickDrawer>> drawers_;
    std::vector<int> drawerTypes_;
    std::vector<int> drawerFigures_;
};

// The facing normals of the front-only test: a mesh triangle's unit
// (B - A) x (C - A); a control face's sum over its corners of the arriving
// edge crossed with the leaving one. Zero for a part that does not exist.
Qx3DPoint meshTriangleFacingNormal(const QxModelFigure& mesh, int triangle);
Qx3DPoint sdivFaceFacingNormal(const QxModelFigure& surface, int face);
