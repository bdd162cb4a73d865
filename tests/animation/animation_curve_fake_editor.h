/*
 * Stands in for the document side of the curve editor, keeping items, knot selections and undo
 * history in plain public members that a test can set and inspect. Code under test reads curves
 * through the source interface, takes an undo record before it changes an item, installs the new
 * curves and then applies them to the scene. Undo records copy an item's curves and exchange them
 * with the live ones, while counters note the refreshes, redraws and scene changes requested.
 * Items are addressed by their position in the list, so that order must not change while history
 * entries are still to be undone.
 */
#pragma once
// A scripted animation editor for the curve window, knot command and curve
// dialog tests: selected items with their curves and ranges, knot selections,
// a history list and the messages shown.

#include "animation/QxAnimationCurveWindowSource.h"
#include "animation/QxAnimationCurveMapping.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxAnimationCurve.h"
#include "nurbs/QxBSplineCurve.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The curve list is either empty or has one entry for each component, where an entry may be null.
// The two range lists are indexed by component as well and are filled even when there are no
// curves.
struct CurveFakeItem {
    QxCurveItemKind kind = QxCurveItemKind::joint;
    int jointKind = 2;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;  // empty: not animated
    std::vector<float> maxima;
    std::vector<float> minima;
    int components = 1;
    double defaultValue = 0.5;
    int marksUpdated = 0;
    int applied = 0;
};

// A cubic animation curve from weight-1 points (time, value) and knots.
inline std::unique_ptr<QxBSplineCurve> curveFakeCubic(const std::vector<Qx2DVector>& points,
                                                      std::vector<double> knots) {
    // With weight 1 the homogeneous coordinates equal time and value. A cubic needs four more
    // knots than points, for example 9 knots for 5 points.
    std::vector<Qx3DVector> homogeneous;
    for (const Qx2DVector& p : points) {
        homogeneous.emplace_back(p.x, p.y, 1.0);
    }
    auto curve = std::make_unique<QxBSplineCurve>();
    curve->init(3, std::move(homogeneous), std::move(knots), false);
    curve->updateBoundingBox();
    return curve;
}

class CurveFakeEditor;

// Restores one item's curves (swapping them on undo and redo).
class CurveFakeSnapshot : public QxUndoRecord {
public:
    // Defined further down, because the editor is still an incomplete type here.
    CurveFakeSnapshot(CurveFakeEditor& editor, int position);

protected:
    // Undo and redo can share one function because an exchange is its own inverse.
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    bool swap();
    CurveFakeEditor& editor;
    int position;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> maxima;
    std::vector<float> minima;
};

// Counts the scene changes a drag step re-applied.
class CurveFakeSceneRecord : public QxUndoRecord {
public:
    explicit CurveFakeSceneRecord(int& undoCount) : undoCount(undoCount) {}

protected:
    bool doUndo() override {
        ++undoCount;
        return true;
    }

private:
    int& undoCount;
};

class CurveFakeEditor : public QxAnimationCurveWindowSource {
public:
    std::vector<CurveFakeItem> items;
    // Indexed by component, then item, then knot position. There are six component lists whatever
    // the items use, so an item may have at most six components.
    std::array<std::vector<std::vector<bool>>, 6> selections;
    std::vector<std::unique_ptr<QxUndoRecord>> history;
    std::vector<std::u16string> messages;
    int mode = 0;
    int frames = 100;
    float position = 0.0f;
    bool attached = true;
    bool pending = false;
    bool dragging = false;
    int refreshes = 0;
    int buttonUpdates = 0;
    int viewRedraws = 0;
    int rangeFits = 0;
    int sceneUndos = 0;

    // The returned reference holds until the next item is added, since the list may then move its
    // elements.
    CurveFakeItem& addItem(QxCurveItemKind kind, int components, int jointKind = 2) {
        CurveFakeItem& item = items.emplace_back();
        item.kind = kind;
        item.components = components;
        item.jointKind = jointKind;
        item.maxima.assign(static_cast<std::size_t>(components), 1.0f);
        item.minima.assign(static_cast<std::size_t>(components), 0.0f);
        // Every component list gets a place for the new item, so a selection can be asked for
        // before the item has a curve.
        for (auto& list : selections) {
            list.resize(items.size());
        }
        return item;
    }
    // Gives the item's component c a curve and fits its selection bits.
    void setCurve(int s, int c, std::unique_ptr<QxBSplineCurve> curve) {
        CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        // The other components get null entries. One curve is therefore enough for the whole item
        // to count as animated, and readers must expect null for the rest.
        item.curves.resize(static_cast<std::size_t>(item.components));
        item.curves[static_cast<std::size_t>(c)] = std::move(curve);
        resetSelection(s);
    }
    void resetSelection(int s) {
        CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        // Runs over all six components so that bits left from a removed curve are cleared too. A
        // component with a curve gets one unset bit for each knot position.
        for (int c = 0; c < 6; ++c) {
            std::vector<bool>& bits = selections[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
            bits.clear();
            if (c < static_cast<int>(item.curves.size()) && item.curves[static_cast<std::size_t>(c)]) {
                bits.assign(static_cast<std::size_t>(knotPositionCount(*item.curves[static_cast<std::size_t>(c)])), false);
            }
        }
    }
    const QxBSplineCurve* curve(int s, int c) const {
        const CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        // An item that is not animated has an empty list, so the index is checked first; both that
        // case and a null entry give null.
        return static_cast<std::size_t>(c) < item.curves.size() ? item.curves[static_cast<std::size_t>(c)].get() : nullptr;
    }

    int selectedItemCount() const override { return static_cast<int>(items.size()); }
    // Record numbers differ from list positions, so code that mixes up the two does not pass by
    // chance.
    int itemRecordIndex(int s) const override { return 100 + s; }
    QxCurveItemKind itemKind(int s) const override { return items[static_cast<std::size_t>(s)].kind; }
    int itemJointKind(int s) const override { return items[static_cast<std::size_t>(s)].jointKind; }
    int componentCount(int s) const override { return items[static_cast<std::size_t>(s)].components; }
    bool itemIsAnimated(int s) const override { return !items[static_cast<std::size_t>(s)].curves.empty(); }
    QxCurveComponentView componentCurve(int s, int c) const override {
        const CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        return {curve(s, c), item.maxima[static_cast<std::size_t>(c)], item.minima[static_cast<std::size_t>(c)]};
    }
    QxBSplineCurve* editableCurve(int s, int c) override {
        // The cast is sound because the item owns its curve as a non-const object; const comes
        // from the lookup alone.
        return const_cast<QxBSplineCurve*>(curve(s, c));
    }
    bool makeDefaultCurve(int s, int c, QxBSplineCurve& out, float& rangeMax,
                          float& rangeMin) const override {
        const CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        // Builds a curve holding the item's default value without installing it. The component
        // affects just the range, which is read from the item and must therefore exist before the
        // item is animated.
        makeConstantAnimationCurve(out, item.defaultValue);
        rangeMax = item.maxima[static_cast<std::size_t>(c)];
        rangeMin = item.minima[static_cast<std::size_t>(c)];
        return true;
    }
    void setItemCurves(int s, std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                       std::vector<float> maxima, std::vector<float> minima) override {
        CurveFakeItem& item = items[static_cast<std::size_t>(s)];
        // The knot selection is not refitted here as it is when a test sets a curve, so the bits
        // may no longer match the new number of knot positions.
        item.curves = std::move(curves);
        item.maxima = std::move(maxima);
        item.minima = std::move(minima);
    }
    std::vector<bool>& knotSelection(int c, int s) override {
        return selections[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
    }
    int editMode() const override { return mode; }
    int frameCount() const override { return frames; }
    float animationPosition() const override { return position; }
    bool hasViewManager() const override { return attached; }
    bool refreshPending() const override { return pending; }
    unsigned selectedKnotColour() const override { return 0x00FFFF; }
    unsigned controlPointColour() const override { return 0xFF00FF; }
    void setCurveDragging(bool on) override { dragging = on; }
    std::unique_ptr<QxUndoRecord> makeCurveUndoRecord(int s) override {
        // The copy is taken at this moment, so the record has to be made before the item is
        // changed.
        return std::make_unique<CurveFakeSnapshot>(*this, s);
    }
    void addUndoRecord(std::unique_ptr<QxUndoRecord> record) override {
        history.push_back(std::move(record));
    }
    void applyCurveChange(int s, QxCompoundUndoRecord& record) override {
        ++items[static_cast<std::size_t>(s)].applied;
        // The scene part goes into the caller's compound record, so undoing that record also
        // raises the scene counter.
        record.addRecord(new CurveFakeSceneRecord(sceneUndos));
    }
    void updateItemMark(int s) override { ++items[static_cast<std::size_t>(s)].marksUpdated; }
    void updateButtons() override { ++buttonUpdates; }
    void refreshCurveWindow() override { ++refreshes; }
    void fitRangeOfItem(int) override { ++rangeFits; }
    void redrawViews() override { ++viewRedraws; }
    void showMessage(const std::u16string& text) override { messages.push_back(text); }

    std::u16string historyName(std::size_t i) const {
        std::u16string name;
        history[i]->getName(name);
        return name;
    }
};

inline CurveFakeSnapshot::CurveFakeSnapshot(CurveFakeEditor& owner, int s)
    : editor(owner), position(s) {
    const CurveFakeItem& item = editor.items[static_cast<std::size_t>(s)];
    for (const auto& curve : item.curves) {
        // Copies the curve itself, not the pointer, so later edits to the live curve leave the
        // snapshot as it was. Null entries stay null to keep the component positions.
        curves.push_back(curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
    }
    maxima = item.maxima;
    minima = item.minima;
}

inline bool CurveFakeSnapshot::swap() {
    CurveFakeItem& item = editor.items[static_cast<std::size_t>(position)];
    // After an undo the record holds the changed curves, ready for redo. Ownership moves with the
    // exchange, so a curve pointer fetched earlier now refers to a curve held by the record.
    std::swap(item.curves, curves);
    std::swap(item.maxima, maxima);
    std::swap(item.minima, minima);
    return true;
}
