/*
 * Selects or deselects parts of figures by a click or a dragged frame and records the change for
 * undo. A press stores the start and captures the mouse, moves replace the frame, and the release
 * builds a pick drawer for each selectable part, asks the services which were hit, filters the
 * hits and applies them. The drawers and the two lists beside them share one index, which is also
 * the pick name, and are filled only for the duration of a release. The waitRules flag switches
 * between two sets of behaviour throughout.
 */
#include "view/QxPartSelectionGesture.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxCamera.h"
#include "view/QxSelectionMaterialSync.h"
#include "view/QxSelectionOperationServices.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstdlib>

// The normal follows the corner order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A missing mesh or
// bad index gives the zero vector, which passes the front-only test because its dot product is 0.
Qx3DPoint meshTriangleFacingNormal(const QxModelFigure& figure, int triangle) {
    const QxTriangleMesh* mesh = static_cast<const QxTriangleMeshFigure&>(figure).getMesh();
    if (!mesh || triangle < 0 || static_cast<std::size_t>(triangle) >= mesh->getFaces().size())
        return {0, 0, 0};
    QxTriangleMeshVertex* a = nullptr;
    QxTriangleMeshVertex* b = nullptr;
    QxTriangleMeshVertex* c = nullptr;
    getMeshTriangleCorners(*mesh, triangle, a, b, c);
    const Qx3DPoint pa(a->x, a->y, a->z);
    return Qx3DPoint::cross(Qx3DPoint(b->x, b->y, b->z) - pa, Qx3DPoint(c->x, c->y, c->z) - pa)
        .normalized();
}

// Adds up the cross products of the edges meeting at each corner, so that one reflex corner does
// not decide the direction alone. The sum is not normalised, as filterHits uses only the sign of
// its dot product; a unit square gives length 4. Fewer than three corners give zero.
Qx3DPoint sdivFaceFacingNormal(const QxModelFigure& figure, int face) {
    const QxSDivSurfaceMesh* mesh = static_cast<const QxSDivSurfaceFigure&>(figure).controlMesh();
    if (!mesh || face < 0 || static_cast<std::size_t>(face) >= mesh->faces.size())
        return {0, 0, 0};
    std::vector<Qx3DPoint> corners;
    const QxMeshEdge* first = mesh->faces[static_cast<std::size_t>(face)]->edge;
    for (const QxMeshEdge* e = first; e;) {
        corners.push_back(QxSDivMesh::sdivVertex(e->origin)->position);
        e = e->next;
        // The size limit ends the walk on a ring that never returns to its first edge.
        if (e == first || corners.size() > (std::size_t{1} << 24))
            break;
    }
    Qx3DPoint sum(0, 0, 0);
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping: for i = 0 and n = 4
        // the previous corner is 3.
        const Qx3DPoint& previous = corners[(i + n - 1) % n];
        const Qx3DPoint& next = corners[(i + 1) % n];
        sum += Qx3DPoint::cross(corners[i] - previous, next - corners[i]);
    }
    return sum;
}

QxPartSelectionGesture::QxPartSelectionGesture(QxSelectionOperationServices& services,
                                               Rules rules)
    : services_(services), rules_(std::move(rules)) {}

QxPartSelectionGesture::~QxPartSelectionGesture() {
    removeBand();
    if (!drawers_.empty())
        clearPickDrawers();
}

bool QxPartSelectionGesture::acceptsType(int type) const {
    return rules_.anyType || std::find(rules_.partTypes.begin(), rules_.partTypes.end(), type) !=
                                 rules_.partTypes.end();
}

// The band goes back to the view that made it, which need not be the view the mouse is over now.
void QxPartSelectionGesture::removeBand() {
    if (band_ && bandView_)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
}

void QxPartSelectionGesture::press(const QxMousePoint& point, QxInteractionView& view,
                                   bool left) {
    // A second button pressed during a drag is ignored, so at most one of the two flags is set.
    if (isButtonDown())
        return;
    (left ? leftDown_ : rightDown_) = true;
    press_ = point;
    captureView_ = &view;
    view.captureMouse();
}

void QxPartSelectionGesture::move(const QxMousePoint& point, QxInteractionView& view) {
    if (!isButtonDown())
        return;
    // The old frame has to go before band_ is overwritten, or its handle would be lost.
    removeBand();
    bandView_ = &view;
    band_ = view.addRubberBand({{press_.x, press_.y},
                                {point.x, press_.y},
                                {point.x, point.y},
                                {press_.x, point.y},
                                {press_.x, press_.y}});
}

// Ends the drag without touching the mouse capture; drop releases that as well.
void QxPartSelectionGesture::cancel() {
    if (!isButtonDown())
        return;
    removeBand();
    leftDown_ = rightDown_ = false;
}

void QxPartSelectionGesture::drop() {
    const bool down = isButtonDown();
    // Cleared before the capture is released, so that a cancel arriving during the release would
    // find no button down and do nothing.
    leftDown_ = rightDown_ = false;
    if (down && captureView_ && captureView_->hasMouseCapture())
        captureView_->releaseMouseCapture();
    removeBand();
}

// The position of a drawer in drawers_ becomes its pick name, so the three lists must grow
// together: figures with 3 and 2 parts get names 0 to 2 and 3 to 4.
void QxPartSelectionGesture::buildPickDrawers() {
    clearPickDrawers();
    CMy3DViewDoc* doc = services_.views().document();
    if (!doc)
        return;
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxModelFigure* figure = figures[i];
        if (!figure || !figure->isVisible())
            continue;
        // Figures in a locked group are left out only without waitRules.
        if (!rules_.waitRules && figure->getGroup() && figure->getGroup()->selectionLocked)
            continue;
        const int count = selectablePartCount(*figure);
        for (int part = 0; part < count; ++part) {
            drawers_.push_back(
                makePartPickDrawer(static_cast<int>(drawers_.size()), *figure, part));
            drawerTypes_.push_back(figure->getType());
            // This is the index in the document's list with skipped figures counted, because the
            // undo records address figures by it.
            drawerFigures_.push_back(static_cast<int>(i));
        }
    }
    // Either way the services receive plain pointers, while drawers_ keeps the ownership.
    if (rules_.waitRules) {
        for (const auto& drawer : drawers_)
            services_.views().addTemporaryDrawer(drawer.get());
        return;
    }
    std::vector<QxDrawer*> list;
    list.reserve(drawers_.size());
    for (const auto& drawer : drawers_)
        list.push_back(drawer.get());
    services_.setTemporaryDrawers(list);
}

void QxPartSelectionGesture::clearPickDrawers() {
    // Comes first, so that the services are told to let go before the drawers are destroyed.
    services_.clearTemporaryDrawers();
    drawers_.clear();
    drawerTypes_.clear();
    drawerFigures_.clear();
}

// The two output lists run in parallel, one entry per accepted hit, in the order of the names.
void QxPartSelectionGesture::filterHits(const std::vector<std::int32_t>& names,
                                        bool onlySelected, bool frontOnly,
                                        const Qx3DPoint& viewDirection,
                                        std::vector<int>& figureIndices,
                                        std::vector<int>& partIndices) const {
    figureIndices.clear();
    partIndices.clear();
    for (std::int32_t name : names) {
        // A name outside the list belongs to none of the pick drawers.
        if (name < 0 || static_cast<std::size_t>(name) >= drawers_.size())
            continue;
        const QxPartPickDrawer& drawer = *drawers_[static_cast<std::size_t>(name)];
        const QxModelFigure* figure = drawer.figure();
        if (onlySelected && !figure->isSelected())
            continue;
        const int type = drawerTypes_[static_cast<std::size_t>(name)];
        if (rules_.waitRules && !acceptsType(type))
            continue;
        switch (type) {
        case kFigureTriangleMesh:
        case kFigureSDivSurface: {
            if (frontOnly) {
                const Qx3DPoint normal =
                    type == kFigureTriangleMesh
                        ? meshTriangleFacingNormal(*figure, drawer.partIndex())
                        : sdivFaceFacingNormal(*figure, drawer.partIndex());
                // A normal pointing along the viewing direction means the face is turned away.
                // Normal (0,0,1) with direction (0,0,-1) gives -1 and stays; an edge-on face gives
                // 0 and stays too.
                if (Qx3DPoint::dot(normal, viewDirection) > 0.0)
                    continue;
            }
            break;
        }
        case kFigurePolyline:
        case kFigureNurbsCurve:
        case kFigureNurbsSurface:
            break;
        default:
            continue;
        }
        figureIndices.push_back(drawerFigures_[static_cast<std::size_t>(name)]);
        partIndices.push_back(drawer.partIndex());
    }
}

void QxPartSelectionGesture::release(const QxMousePoint& point, QxInteractionView& view,
                                     bool left, bool onlySelected, bool frontOnly) {
    // Only the button that began the drag can finish it.
    if (!(left ? leftDown_ : rightDown_))
        return;
    leftDown_ = rightDown_ = false;
    // The release may arrive in a different view from the press, so the capture is given up by
    // whichever of the two holds it.
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
    else if (captureView_ && captureView_->hasMouseCapture())
        captureView_->releaseMouseCapture();
    // Shift keeps the existing part selection. Ctrl does so too under waitRules; otherwise Ctrl
    // with the left button deselects. The right button deselects in both cases.
    const bool keep = view.isShiftDown() || (rules_.waitRules && view.isCtrlDown());
    const bool select = left && (rules_.waitRules || !view.isCtrlDown());

    Qx3DPoint direction(0, 0, 0);
    if (frontOnly) {
        // One direction, taken through the middle of the drag, serves for all faces: a press at
        // (10, 20) and a release at (30, 60) use (20, 40).
        const Qx3DSegment line = view.camera().getScreenLine((press_.x + point.x) / 2.0,
                                                             (press_.y + point.y) / 2.0);
        direction = (line.getEnd() - line.getStart()).normalized();
    }
    removeBand();
    buildPickDrawers();

    std::vector<std::int32_t> names;
    const int dx = press_.x - point.x;
    const int dy = press_.y - point.y;
    // Being narrow in one direction is enough: a drag of 40 by 1 pixels is still a click. The area
    // pick below therefore gets at least 2 pixels each way.
    const bool click = std::abs(dx) < 2 || std::abs(dy) < 2;
    if (click) {
        services_.pickFigureParts(view, names, 5, 5, true, point.x, point.y);
        // A click acts on one part, the first name reported.
        if (names.size() > 1)
            names.erase(names.begin() + 1, names.end());
    } else {
        services_.pickFigureParts(view, names, std::abs(dx), std::abs(dy), false,
                                  (press_.x + point.x) / 2, (press_.y + point.y) / 2);
    }
    // Hitting nothing leaves the selection as it is, even without Shift. Only a missed frame asks
    // for a redraw.
    if (names.empty()) {
        clearPickDrawers();
        if (!click)
            services_.views().redraw(false);
        return;
    }
    std::vector<int> figureIndices;
    std::vector<int> partIndices;
    filterHits(names, onlySelected, frontOnly, direction, figureIndices, partIndices);
    if (figureIndices.empty()) {
        clearPickDrawers();
        services_.views().redraw(false);
        return;
    }
    apply(figureIndices, partIndices, select, keep, onlySelected);
    clearPickDrawers();
    // Runs after each applied release, even if apply found nothing to change. A callback given in
    // the rules replaces the material window update.
    if (rules_.afterChange)
        rules_.afterChange();
    else
        syncMaterialWindowsForPartSelection(services_);
    services_.views().redraw(false);
}

void QxPartSelectionGesture::apply(const std::vector<int>& figureIndices,
                                   const std::vector<int>& partIndices, bool select, bool keep,
                                   bool onlySelected) {
    CMy3DViewDoc* doc = services_.views().document();
    // Runs of one figure each, applied with one call.
    struct Run {
        std::uint32_t figure;
        std::vector<int> parts;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < figureIndices.size(); ++i) {
        const auto figure = static_cast<std::uint32_t>(figureIndices[i]);
        // Only neighbouring hits are joined: figures 2, 2, 5, 2 make three runs, the last for
        // figure 2 again.
        if (runs.empty() || runs.back().figure != figure)
            runs.push_back({figure, {}});
        runs.back().parts.push_back(partIndices[i]);
    }
    if (!select) {
        auto record = std::make_unique<QxPartialSelectionUndoRecord>(doc);
        bool changed = false;
        // The call stands left of the || on purpose: the other way round, it would be skipped for
        // the remaining runs after the first change.
        for (const Run& run : runs)
            changed = record->setParts(run.figure, false, run.parts) || changed;
        // Without a change the record is discarded, so no empty undo step appears.
        if (changed) {
            auto compound = std::make_unique<QxCompoundUndoRecord>();
            compound->name = u"図形の部分選択を解除";
            compound->addRecord(record.release());
            doc->addUndoRecord(compound.release());
        }
        return;
    }
    bool changed = false;
    std::unique_ptr<QxPartialSelectionUndoRecord> clearStep;
    // A selection without keep first clears the parts chosen so far, in a record of its own.
    if (!keep) {
        clearStep = std::make_unique<QxPartialSelectionUndoRecord>(doc);
        bool cleared = false;
        const std::vector<QxModelFigure*>& figures = doc->getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const QxModelFigure* figure = figures[i];
            // Hidden figures keep their selected parts unless waitRules is set.
            if (!figure || (!rules_.waitRules && !figure->isVisible()))
                continue;
            // When the operation is limited to selected figures, the parts of the others stay
            // untouched.
            if (onlySelected && !figure->isSelected())
                continue;
            cleared = clearStep->clearParts(static_cast<std::uint32_t>(i)) || cleared;
        }
        // A clearing that found nothing is dropped and stays out of the compound record.
        if (cleared)
            changed = true;
        else
            clearStep.reset();
    }
    auto selectStep = std::make_unique<QxPartialSelectionUndoRecord>(doc);
    for (const Run& run : runs)
        changed = selectStep->setParts(run.figure, true, run.parts) || changed;
    if (!changed)
        return;
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"図形の一部分を選択";
    // Clearing goes in before selecting, the order in which they were carried out, and both form a
    // single undo step. Each release() gives up ownership to the receiver.
    if (clearStep)
        compound->addRecord(clearStep.release());
    compound->addRecord(selectStep.release());
    doc->addUndoRecord(compound.release());
}
