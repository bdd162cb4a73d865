/*
 * Turns one press, drag and release of a mouse button into a change of the selected figures that
 * is undone as a single step. The press records the start point or first polygon vertex and
 * captures the mouse, moves redraw the band, and the release gathers indexes into the document's
 * figure list and hands them to the selecting or deselecting branch. Both branches collect
 * figures, drawers and group nodes in a QxFigureCollection, mark the nodes and build one compound
 * undo record. The button flags gate the sequence: a move or release with no press before it does
 * nothing.
 */
#include "view/QxFigureSelectionGesture.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "view/QxLassoPick.h"
#include "view/QxSceneGroupMembers.h"
#include "view/QxSelectionOperationServices.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Start value for the bounding box in gatherCandidates. It lies beyond the range of a 32-bit int,
// so the first vertex replaces all four limits.
constexpr double infiniteCoordinate = 9999999999.0;

// A null figure and a figure without a group both count as unlocked.
bool isLocked(const QxModelFigure* figure) {
    const QxGroupNode* group = figure ? figure->getGroup() : nullptr;
    return group && group->selectionLocked;
}

// The figures to change with their drawers and the group nodes taken along,
// each node once in the order of its first insertion.
struct QxFigureCollection {
    explicit QxFigureCollection(const std::vector<QxModelFigure*>& sceneFigures)
        : sceneMembers(sceneFigures) {}

    // figures and drawers grow in step and may hold repeats, since add does not look for
    // duplicates. nodes keeps the order while nodeSet answers the lookups.
    std::vector<QxModelFigure*> figures;
    std::vector<QxDrawer*> drawers;
    std::vector<QxGroupNode*> nodes;
    std::set<QxGroupNode*> nodeSet;
    QxSceneGroupMembers sceneMembers;

    void add(QxModelFigure* figure) {
        figures.push_back(figure);
        drawers.push_back(figure->getDrawer());
    }
    // Returns false for null and for a node already present. As null never enters nodeSet,
    // takeJoints cannot match a joint that has no group.
    bool insertNode(QxGroupNode* node) {
        if (!node || !nodeSet.insert(node).second)
            return false;
        nodes.push_back(node);
        return true;
    }
    // The figure's group and its descendants, unlocked ones only, with their
    // members that pass `accepts`.
    template <class Accepts> void takeGroupTree(QxModelFigure* figure, Accepts accepts) {
        QxGroupNode* group = figure->getGroup();
        if (!group)
            return;
        std::vector<QxGroupNode*> tree{group};
        std::vector<QxGroupNode*> descendants;
        group->getDescendants(descendants);
        tree.insert(tree.end(), descendants.begin(), descendants.end());
        for (QxGroupNode* node : tree) {
            // A node already taken is passed over, so two candidates of the same group bring its
            // members in once. A locked node is skipped by itself; the loop still goes on to the
            // nodes listed after it.
            if (!node || node->selectionLocked || nodeSet.count(node))
                continue;
            insertNode(node);
            std::vector<QxModelFigure*> members;
            sceneMembers.collect(*node, members);
            for (QxModelFigure* member : members)
                if (member && accepts(member))
                    add(member);
        }
    }
    // Needs the complete set of nodes, because a joint is chosen by its group's presence in
    // nodeSet. The type filter is left to the caller.
    void takeJoints(const std::vector<QxModelFigure*>& documentFigures) {
        for (QxModelFigure* figure : documentFigures)
            if (figure && figure->getType() == kFigureJoint && nodeSet.count(figure->getGroup()))
                add(figure);
    }
};

} // namespace

QxFigureSelectionGesture::QxFigureSelectionGesture(QxSelectionOperationServices& services,
                                                   Rules rules)
    : services_(services), rules_(std::move(rules)) {}

QxFigureSelectionGesture::~QxFigureSelectionGesture() { removeBand(); }

// figureTypes is consulted only when anyType is false; an empty list then accepts no type.
bool QxFigureSelectionGesture::acceptsType(int type) const {
    return rules_.anyType ||
           std::find(rules_.figureTypes.begin(), rules_.figureTypes.end(), type) !=
               rules_.figureTypes.end();
}

// A second call does nothing, since band_ is null after the first. bandView_ keeps its old value,
// so band_ is the one to test for a visible band.
void QxFigureSelectionGesture::removeBand() {
    if (band_ && bandView_)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
}

void QxFigureSelectionGesture::showBand(QxInteractionView& view,
                                        const std::vector<std::pair<int, int>>& points) {
    // The old band has to go before bandView_ changes, because removeBand takes it off the view
    // stored there.
    removeBand();
    bandView_ = &view;
    band_ = view.addRubberBand(points);
}

// With band_ back at null, the next move creates a new band instead of updating the erased one.
void QxFigureSelectionGesture::viewRepainted(QxInteractionView& view) {
    if (band_ && bandView_ == &view) {
        view.removeRubberBand(band_);
        band_ = nullptr;
    }
}

void QxFigureSelectionGesture::press(const QxMousePoint& point, QxInteractionView& view,
                                     bool left, int areaMode) {
    // At most one of the two flags is set at a time. Pressing the other button during a drag
    // leaves the start point and the polygon as they are.
    if (isButtonDown())
        return;
    polygon_.clear();
    (left ? leftDown_ : rightDown_) = true;
    if (areaMode == 1)
        polygon_.emplace_back(point.x, point.y);
    else
        press_ = point;
    captureView_ = &view;
    view.captureMouse();
}

void QxFigureSelectionGesture::move(const QxMousePoint& point, QxInteractionView& view,
                                    int areaMode) {
    if (!isButtonDown())
        return;
    if (areaMode == 1 && !polygon_.empty()) {
        // Here each move position becomes a vertex, and a band that is missing or belongs to
        // another view is rebuilt from the whole polygon.
        if (rules_.waitRules) {
            if (band_ && bandView_ == &view) {
                view.updateRubberBand(point.x, point.y, band_);
            } else {
                std::vector<std::pair<int, int>> points = polygon_;
                points.emplace_back(point.x, point.y);
                showBand(view, points);
            }
            polygon_.emplace_back(point.x, point.y);
            return;
        }
        if (band_ && bandView_) {
            bandView_->updateRubberBand(point.x, point.y, band_);
        } else {
            bandView_ = &view;
            band_ = view.addRubberBand({polygon_.back(), {point.x, point.y}});
        }
        const auto& last = polygon_.back();
        // A vertex is stored once the mouse is more than 3 pixels away on either axis: after (10,
        // 10), a move to (13, 12) is not stored, one to (14, 12) is.
        if (std::abs(point.x - last.first) > 3 || std::abs(point.y - last.second) > 3)
            polygon_.emplace_back(point.x, point.y);
        return;
    }
    // The press corner is repeated as the fifth point to close the outline.
    showBand(view, {{press_.x, press_.y},
                    {point.x, press_.y},
                    {point.x, point.y},
                    {press_.x, point.y},
                    {press_.x, press_.y}});
}

bool QxFigureSelectionGesture::cancel() {
    if (!isButtonDown())
        return false;
    removeBand();
    // The flags are cleared before the capture is released, so if that call reports a lost capture
    // back to this gesture, the nested cancel finds no button down and returns false.
    leftDown_ = rightDown_ = false;
    if (captureView_ && captureView_->hasMouseCapture())
        captureView_->releaseMouseCapture();
    return true;
}

// Unlike cancel, this removes the band even when no button is down. The polygon's points stay
// until the next press clears them.
void QxFigureSelectionGesture::drop() {
    const bool down = isButtonDown();
    leftDown_ = rightDown_ = false;
    if (down && captureView_ && captureView_->hasMouseCapture())
        captureView_->releaseMouseCapture();
    removeBand();
}

// Picked names are checked here for range, null entries and type, because the apply functions
// index the figure list without tests. A missing document gives an empty result, which makes
// release stop before either apply function uses the document.
std::vector<int> QxFigureSelectionGesture::gatherCandidates(const QxMousePoint& point,
                                                            QxInteractionView& view, bool select,
                                                            int areaMode) {
    CMy3DViewDoc* doc = services_.views().document();
    std::vector<int> candidates;
    if (!doc)
        return candidates;
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();
    const auto inRange = [&figures](std::int32_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < figures.size() && figures[i];
    };
    std::vector<std::int32_t> names;
    if (areaMode == 1) {
        if (polygon_.empty())
            return candidates;
        double maxX = -infiniteCoordinate, maxY = -infiniteCoordinate;
        double minX = infiniteCoordinate, minY = infiniteCoordinate;
        for (const auto& [x, y] : polygon_) {
            maxX = std::max(maxX, double(x));
            maxY = std::max(maxY, double(y));
            minX = std::min(minX, double(x));
            minY = std::min(minY, double(y));
        }
        // The pick takes a size and a centre. Vertices (10, 20), (50, 20) and (30, 80) give width
        // 40, height 60 and centre (30, 50). This box is only a first choice; the lasso test below
        // decides among its figures.
        view.pickFigures(names, static_cast<int>(maxX - minX), static_cast<int>(maxY - minY),
                         false, static_cast<int>((minX + maxX) / 2),
                         static_cast<int>((minY + maxY) / 2));
        std::vector<int> inBox;
        for (std::int32_t name : names)
            if (inRange(name) && !isLocked(figures[name]) &&
                acceptsType(figures[name]->getType()))
                inBox.push_back(name);
        std::vector<QxLassoVertex> lasso;
        lasso.reserve(polygon_.size());
        for (const auto& [x, y] : polygon_)
            lasso.push_back({double(x), double(y)});
        polygon_.clear();
        Qx3DTMatrix worldToScreen;
        view.camera().getWorldToScreenMatrix(worldToScreen);
        return pickFiguresInLasso(QxLassoPolygon(std::move(lasso)), figures, inBox,
                                  worldToScreen);
    }
    const int dx = press_.x - point.x;
    const int dy = press_.y - point.y;
    // A drag that stays under 2 pixels on either axis counts as a click at the release point: from
    // (100, 50) to (180, 51), dy is -1, so no rectangle is picked.
    if (std::abs(dx) < 2 || std::abs(dy) < 2) {
        view.pickFigures(names, 5, 5, true, point.x, point.y);
        if (names.empty())
            return candidates;
        // A click neither selects nor deselects a figure of a locked group
        // (a deselecting rectangle does take them).
        const std::int32_t nearest = names.front();
        // Only the first name is considered. If it is rejected, the click has no result, even when
        // other names follow.
        if (!inRange(nearest) || isLocked(figures[nearest]) ||
            !acceptsType(figures[nearest]->getType()))
            return candidates;
        candidates.push_back(nearest);
        return candidates;
    }
    // The absolute differences let the drag run in any direction: from (160, 90) to (100, 50) the
    // size is 60 by 40 and the centre (130, 70).
    view.pickFigures(names, std::abs(dx), std::abs(dy), false, (press_.x + point.x) / 2,
                     (press_.y + point.y) / 2);
    for (std::int32_t name : names) {
        if (!inRange(name))
            continue;
        if ((select || rules_.waitRules) && isLocked(figures[name]))
            continue;
        if (!acceptsType(figures[name]->getType()))
            continue;
        candidates.push_back(name);
    }
    return candidates;
}

void QxFigureSelectionGesture::release(const QxMousePoint& point, QxInteractionView& view,
                                       bool left, int areaMode, bool sameGroup) {
    if (!(left ? leftDown_ : rightDown_))
        return;
    leftDown_ = rightDown_ = false;
    // The capture may be held by the view that took the press rather than the one reporting the
    // release, so both are tried.
    if (view.hasMouseCapture())
        view.releaseMouseCapture();
    else if (captureView_ && captureView_->hasMouseCapture())
        captureView_->releaseMouseCapture();
    // Ctrl has two meanings: under waitRules it keeps the earlier selection, as Shift does;
    // otherwise it turns a left release into a deselection. A right release deselects in both
    // variants.
    const bool keep = view.isShiftDown() || (rules_.waitRules && view.isCtrlDown());
    const bool select = left && (rules_.waitRules || !view.isCtrlDown());
    removeBand();
    const std::vector<int> candidates = gatherCandidates(point, view, select, areaMode);
    polygon_.clear();
    if (candidates.empty())
        return;
    if (select)
        applySelect(candidates, keep, areaMode, sameGroup);
    else
        applyDeselect(candidates, areaMode, sameGroup);
}

// Both apply functions end with this call, even when no undo record was added.
void QxFigureSelectionGesture::afterChange() {
    if (rules_.afterChange)
        rules_.afterChange();
    else
        services_.syncMaterialWindowsWithSelection();
}

void QxFigureSelectionGesture::applySelect(const std::vector<int>& candidates, bool keep,
                                           int areaMode, bool sameGroup) {
    CMy3DViewDoc* doc = services_.views().document();
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();
    std::unique_ptr<QxSelectionUndoRecord> clearStep;
    bool changed = false;
    if (!keep) {
        clearStep = std::make_unique<QxSelectionUndoRecord>(doc);
        // A clear that changed nothing is discarded, so the compound gets no empty step.
        if (clearStep->setAll(false))
            changed = true;
        else
            clearStep.reset();
        if (areaMode == 1 && sameGroup)
            services_.clearGroupSelectionMarks();
    }
    QxFigureCollection collection(figures);
    const auto accepts = [this](const QxModelFigure* f) { return acceptsType(f->getType()); };
    for (int index : candidates) {
        QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
        // In polygon mode a figure that is already selected is passed over together with its group
        // tree.
        if (areaMode == 1 && figure->isSelected())
            continue;
        collection.add(figure);
        if (sameGroup)
            collection.takeGroupTree(figure, accepts);
        else if (figure->getGroup())
            collection.insertNode(figure->getGroup());
    }
    // Under waitRules joints are added only if the filter accepts their type; otherwise they
    // follow their groups whatever the filter says.
    if (sameGroup && !collection.nodes.empty() &&
        (!rules_.waitRules || acceptsType(kFigureJoint)))
        collection.takeJoints(figures);
    if (!collection.nodes.empty()) {
        // In rectangle mode the old marks are cleared only when there are new nodes to mark. This
        // has to precede the loop, or it would wipe the marks just set.
        if (areaMode == 0 && !keep)
            services_.clearGroupSelectionMarks();
        for (QxGroupNode* node : collection.nodes)
            services_.markGroupSelected(node, true);
    }
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"図形の選択";
    // The clearing step goes into the compound ahead of the selecting one. release() gives up the
    // pointer, so clearStep is null from here on.
    if (clearStep)
        compound->addRecord(clearStep.release());
    auto selectStep = std::make_unique<QxSelectionUndoRecord>(doc);
    if (selectStep->setFigureList(collection.figures, true))
        changed = true;
    compound->addRecord(selectStep.release());
    // If neither step changed anything, the compound is destroyed with its unique_ptr and the
    // document gets no undo entry.
    if (changed)
        doc->addUndoRecord(compound.release());
    // When the earlier selection is kept, only the collected figures can look different, so their
    // drawers suffice. Otherwise figures outside the collection may have been deselected, and the
    // views are redrawn.
    if (keep) {
        services_.redrawDrawers(collection.drawers);
        services_.waitForDrawingIdle();
    } else {
        services_.views().redraw(false);
    }
    afterChange();
}

void QxFigureSelectionGesture::applyDeselect(const std::vector<int>& candidates, int areaMode,
                                             bool sameGroup) {
    CMy3DViewDoc* doc = services_.views().document();
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();
    QxFigureCollection collection(figures);
    const auto accepts = [this](const QxModelFigure* f) { return acceptsType(f->getType()); };
    for (int index : candidates) {
        QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
        // The mirror of the selecting case: in polygon mode, figures that are not selected are
        // passed over with their groups.
        if (areaMode == 1 && !figure->isSelected())
            continue;
        collection.add(figure);
        // Without sameGroup only a joint takes the mark off its group; deselecting another member
        // leaves the group marked.
        if (sameGroup)
            collection.takeGroupTree(figure, accepts);
        else if (figure->getType() == kFigureJoint)
            collection.insertNode(figure->getGroup());
    }
    if (sameGroup && !collection.nodes.empty() &&
        (!rules_.waitRules || acceptsType(kFigureJoint)))
        collection.takeJoints(figures);
    for (QxGroupNode* node : collection.nodes)
        services_.markGroupSelected(node, false);
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"図形の選択解除";
    auto step = std::make_unique<QxSelectionUndoRecord>(doc);
    const bool changed = step->setFigureList(collection.figures, false);
    compound->addRecord(step.release());
    // The record is added only if a figure changed, while the group marks, the redraw and
    // afterChange take effect regardless.
    if (changed)
        doc->addUndoRecord(compound.release());
    services_.views().redraw(false);
    afterChange();
}
