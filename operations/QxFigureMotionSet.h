#pragma once
// The figures a rigid-motion operation (move, rotate) changes live: a figure
// selected as a whole moves and turns as a figure; a figure that takes part
// through its selected control points moves only those points (its part
// list). Values handed in are world values unless a name says otherwise.
//
// Every change runs between beginChange and endChange and under the view
// manager's drawing lock, which the callers take.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxControlPoint;
class QxModelFigure;
class QxMoveControlPointsUndoRecord;
class QxMoveRotateUndoRecord;

class QxFigureMotionSet {
public:
    explicit QxFigureMotionSet(CMy3DViewDoc& document);
    ~QxFigureMotionSet();
    QxFigureMotionSet(const QxFigureMotionSet&) = delete;
    QxFigureMotionSet& operator=(const QxFigureMotionSet&) = delete;

    // Indices into the document's figure list. A figure that can select
    // parts (it is not selected as a whole) gets its selected control
    // points as its part list.
    void setFigures(const std::vector<int>& indices);

    std::size_t size() const noexcept { return entries_.size(); }
    int figureIndex(std::size_t i) const { return entries_[i].index; }
    QxModelFigure* figure(std::size_t i) const { return entries_[i].figure; }
    bool isPartList(std::size_t i) const { return entries_[i].partList; }
    std::vector<int> pointIndices(std::size_t i) const;
    std::vector<Qx3DPoint> pointPositions(std::size_t i) const;

    // The mean of the figures' box centres in the current user system (not
    // the centre of the union box): a whole figure's drawer box, a part
    // list's box of its points (a list without points counts as centre 0).
    // Components below 5e-5 in magnitude become 0.
    Qx3DPoint centreInUcs() const;

    // Defers the metaball field's polygonization (when the smooth display
    // while editing is on) and opens every figure's change; the end closes
    // them and polygonizes once.
    void beginChange();
    void endChange();

    // A whole figure moves by `vector`; a part list's points move by it.
    void move(const Qx3DPoint& vector);
    // The live turn, in the current user system: the figures carry the
    // rotation `oldAngles` about `oldCentre` (radians, Rz·Ry·Rx); it is
    // taken back and `newAngles` about `newCentre` applied instead.
    void turnInUcs(const Qx3DPoint& oldAngles, const Qx3DPoint& oldCentre,
                   const Qx3DPoint& newAngles, const Qx3DPoint& newCentre);

    // Every part list's points as offsets p − back·p (p their world
    // position now, `back` the world matrix that returns them to where the
    // operation found them), one entry per figure; null without part lists.
    std::unique_ptr<QxMoveControlPointsUndoRecord>
    partListRecord(const Qx3DTMatrix& back) const;

    CMy3DViewDoc& document() const noexcept { return document_; }

private:
    struct Entry {
        int index = -1;
        QxModelFigure* figure = nullptr;
        bool partList = false;
        std::vector<std::unique_ptr<QxControlPoint>> points;
    };
    void offsetPoints(Entry& entry, const std::vector<Qx3DPoint>& offsets);

    CMy3DViewDoc& document_;
    std::vector<Entry> entries_;
};

namespace QxMotionMath {
// The affine image of a point.
Qx3DPoint apply(const Qx3DTMatrix& m, const Qx3DPoint& p);
// T(pivot)·Rz·Ry·Rx·T(−pivot) and its inverse T(pivot)·R⁻¹·T(−pivot).
Qx3DTMatrix rotationAbout(const Qx3DPoint& angles, const Qx3DPoint& pivot);
Qx3DTMatrix inverseRotationAbout(const Qx3DPoint& angles, const Qx3DPoint& pivot);
// A user-system matrix as a world matrix: (UCS to world)·m·(world to UCS).
Qx3DTMatrix toWorld(const CMy3DViewDoc& document, const Qx3DTMatrix& m);
// World angles of a rotation given in the current user system.
Qx3DPoint worldAngles(const CMy3DViewDoc& document, const Qx3DPoint& ucsAngles);
// The figure's selected control points p move to m·p (affine); the
// offsets and indices also go to `record` as the figure's entry.
void transformSelectedPoints(QxModelFigure& figure, const Qx3DTMatrix& m,
                             QxMoveControlPointsUndoRecord& record);
// The once-only change of the picked-point motions as one history entry
// `name`: a figure (by index; a stale index is skipped) with selected parts
// moves its selected points by `m` (one control-point record); any other
// goes to `whole`, which changes it and notes the change in the motion
// record. The entry is pushed, the document marked and the metaball surface
// updated.
void applyOnceAsEntry(
    CMy3DViewDoc& document, const std::u16string& name, const std::vector<int>& figureIndices,
    const Qx3DTMatrix& m,
    const std::function<void(QxModelFigure& figure, int index, QxMoveRotateUndoRecord& record)>&
        whole);
// Magnitudes below `limit` become 0.
Qx3DPoint cleaned(const Qx3DPoint& p, double limit);
// Whether some component differs by more than `limit`.
bool differs(const Qx3DPoint& a, const Qx3DPoint& b, double limit);
} // namespace QxMotionMath
