/*
 * Implements the segment figure on top of a Qx3DSegment held as the base's shape, which getSegment
 * casts without a check. The moving, turning and control-point methods change that segment in
 * place. One drawer, made on first use, serves the figure in every mode and reads the shape when
 * drawing. Cutting works on the document's figure list instead: it appends new figures, has the
 * document remove this one and hands both steps back as one compound undo record.
 */
#include "figures/basic/QxLineSegmentFigure.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/basic/QxCuttingLineCrossing.h"
#include "figures/basic/QxLineSegmentDrawer.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxWidenedBox.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"

#include <memory>

namespace {
// Crossings of the segment with the cutting line's quadrilaterals, strictly
// inside the segment.
std::vector<Qx3DPoint> findCrossings(const Qx3DSegment& segment,
                                     const std::vector<Qx3DPoint>& lines) {
    std::vector<Qx3DPoint> crossings;
    for (std::size_t j = 0; j < cuttingQuadCount(lines); ++j) {
        Qx3DPoint p;
        if (crossesCuttingQuad(segment, lines, j, p))
            crossings.push_back(p);
    }
    return crossings;
}
} // namespace

QxLineSegmentFigure::QxLineSegmentFigure(const Qx3DSegment& segment, QxMaterial* m)
    : QxModelFigure(m, new Qx3DSegment(segment)) {}

// The new shape must be a Qx3DSegment, because getSegment casts it blindly. getDrawer creates the
// drawer when there is none, and both places that create it make a QxLineSegmentDrawer, which the
// cast here needs.
void QxLineSegmentFigure::setShape(Qx3DFigure* newShape) {
    QxModelFigure::setShape(newShape);
    static_cast<QxLineSegmentDrawer*>(getDrawer())->setFigure(this);
}

void QxLineSegmentFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* segment = dynamic_cast<const QxLineSegmentFigure*>(&source))
        radius = segment->radius;
}

void QxLineSegmentFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                    double& minX, double& minY, double& minZ,
                                                    const Qx3DTMatrix& m) const {
    getSegment().getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    // The radius is added after the transformation, so a scaling in m changes the segment's extent
    // but not the margin: radius 2 adds 2 on each side whatever m is.
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

void QxLineSegmentFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    getSegment().getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

// Every check that can fail before the list is touched comes first, so those exits leave the
// document as it was. Once pieces are in the list, only a refused removal can fail, and that path
// takes them out again.
QxCompoundUndoRecord* QxLineSegmentFigure::cutByLine(std::vector<int>& addedPositions,
                                                     int ownPosition,
                                                     const std::vector<Qx3DPoint>& cuttingSegments,
                                                     bool, QxFigureViewServices*,
                                                     QxDocumentServices* document) {
    // Four points are two view lines, the fewest that span a quadrilateral.
    if (document == nullptr || cuttingSegments.size() < 4)
        return nullptr;
    const Qx3DSegment segment = getSegment();
    const std::vector<Qx3DPoint> crossings = findCrossings(segment, cuttingSegments);
    if (crossings.empty())
        return nullptr;
    // Crossings come in the order of the cutting line's quadrilaterals, not along the segment. For
    // a segment from 0 to 10 crossed at 7 and then 3, order is {1, 0} and the pieces are 0-3, 3-7
    // and 7-10.
    std::vector<int> order;
    if (!sortPointsAlongDirection(crossings, order, segment.getDirection()))
        return nullptr;

    auto compound = std::make_unique<QxCompoundUndoRecord>();
    auto* addition = new QxFigureListUndoRecord(document);
    compound->addRecord(addition);
    std::vector<QxModelFigure*>& list = document->getFigureList();
    const std::size_t callerCount = addedPositions.size();
    Qx3DPoint from = segment.getStart();
    // One pass more than there are crossings: the last one runs from the last crossing to the
    // segment's end.
    for (std::size_t j = 0; j <= order.size(); ++j) {
        const Qx3DPoint to =
            j < order.size() ? crossings[static_cast<std::size_t>(order[j])] : segment.getEnd();
        // Two neighbouring quadrilaterals can give the same crossing where they meet; skipping it
        // avoids a piece of zero length.
        if (from == to)
            continue;
        auto piece = std::make_unique<QxLineSegmentFigure>(Qx3DSegment(from, to), material);
        piece->copyAttributes(*this);
        piece->select(true);
        if (group != nullptr)
            group->addMember(piece.get(), false);
        // From here the list holds the piece as a plain pointer, so the unique_ptr must let go of
        // it.
        list.push_back(piece.release());
        const int index = static_cast<int>(list.size()) - 1;
        addition->recordAddedFigure(index);
        // The record gets the index as it is now, while the caller gets the one valid after the
        // removal, which shifts everything behind the segment down by one. With five figures,
        // three pieces land at 5, 6 and 7 and are reported as 4, 5 and 6.
        addedPositions.push_back(index - 1);
        from = to;
    }

    // The removal must come after the loop, which still reads this figure's material, radius and
    // group. Nothing of the figure is used after this call.
    QxCompoundUndoRecord* removal = document->replaceFiguresWithUndo({ownPosition});
    if (removal == nullptr) {
        // The segment stays: take the pieces out again (the record deletes
        // them) rather than leave them on top of it.
        addition->undo();
        // Drops only the positions added here; entries the caller already had stay.
        addedPositions.resize(callerCount);
        return nullptr;
    }
    // Records are kept in the order of the changes, since the recorded piece indices count the
    // segment as still in the list.
    compound->addRecord(removal);
    return compound.release();
}

void QxLineSegmentFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    vertices.push_back(getSegment().getStart());
    vertices.push_back(getSegment().getEnd());
}

Qx3DFigure* QxLineSegmentFigure::newShapeCopy() const {
    return new Qx3DSegment(getSegment());
}

QxDrawer* QxLineSegmentFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxLineSegmentDrawer>(0, this);
    return drawer.get();
}

// The drawer is shared with getDrawer, which leaves the mode alone, so a mode set here stays in
// force for later getDrawer calls until another one is set.
QxDrawer* QxLineSegmentFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxLineSegmentDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxLineSegmentFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    getSegment().transform(m);
}

void QxLineSegmentFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    getSegment().transform(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxLineSegmentFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The backup has to be made before the transformation, or it would hold the already changed
    // shape. The caller receives the record.
    auto* record = new QxShapeBackupRecord(this);
    getSegment().transform(m);
    return record;
}

void QxLineSegmentFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    // Each control point is given the address of the end inside the current shape, not a copy. The
    // numbers 0 and 1 are the indices applyOffsets and moveControlPoints accept.
    points.push_back(new QxControlPoint(0, &getSegment().getStart(), this, 0));
    points.push_back(new QxControlPoint(1, &getSegment().getEnd(), this, 0));
}

// Adds each offset times sign to the end its index names; extra entries in the longer list are
// ignored. Pairs before a bad index stay applied: {0, 5, 1} moves the start only. The reverse call
// with sign -1 stops at the same pair, so it takes back exactly what was moved. An end listed
// twice gets both offsets.
void QxLineSegmentFigure::applyOffsets(const std::vector<Qx3DPoint>& offsets,
                                       const std::vector<int>& indices, double sign) {
    const std::size_t n = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < n; ++k) {
        const int index = indices[k];
        // Lists from the exported interface may hold anything: the first index
        // that names no end point ends the list.
        if (index < 0 || index > 1)
            return;
        Qx3DPoint& p = index == 0 ? getSegment().getStart() : getSegment().getEnd();
        p += offsets[k] * sign;
    }
}

void QxLineSegmentFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>& indices, bool) {
    applyOffsets(offsets, indices, 1.0);
}

void QxLineSegmentFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                              const std::vector<int>& indices) {
    applyOffsets(offsets, indices, -1.0);
}

void QxLineSegmentFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                            std::vector<int>& indices,
                                            const QxInfluenceFunction& influence) {
    Qx3DPoint* ends[2] = {&getSegment().getStart(), &getSegment().getEnd()};
    const std::size_t n = std::min(offsets.size(), indices.size());
    std::vector<Qx3DPoint> targets;
    std::vector<Qx3DPoint> origins;
    // A bad index is skipped here and does not end the list, unlike in applyOffsets. The origins
    // are copied before any end moves, and both inputs are gathered first because spreadInfluence
    // rewrites offsets and indices.
    for (std::size_t k = 0; k < n; ++k) {
        if (indices[k] < 0 || indices[k] > 1)
            continue;
        targets.push_back(offsets[k]);
        origins.push_back(*ends[indices[k]]);
    }
    spreadInfluence(
        2, [&ends](int i) -> Qx3DPoint& { return *ends[i]; }, targets, origins, influence, offsets,
        indices);
}

QxModelFigure* QxLineSegmentFigure::clone() const {
    auto* copy = new QxLineSegmentFigure(getSegment(), material);
    copyIntoClone(*copy);
    return copy;
}

void QxLineSegmentFigure::assign(const QxModelFigure& source) {
    assignBase(source);
    copyAttributes(source);
}

void QxLineSegmentFigure::reverse() {
    Qx3DSegment& s = getSegment();
    // Must be a copy: a reference would follow setStart and leave both ends at the old end point.
    const Qx3DPoint start = s.getStart();
    s.setStart(s.getEnd());
    s.setEnd(start);
}
