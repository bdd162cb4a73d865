/*
 * Deletes, detaches or cuts segments of a polyline and gathers the undo records of the change in
 * one compound. Each edit first checks that there is something to do, then runs the structure
 * record's own methods, which change the point list and note the change in one step. Detaching
 * copies the segments out before it removes them, and cutting removes the crossed segments before
 * it adds their pieces. The segment selection is cleared last, because its bits are read at the
 * start and no longer match the new numbering.
 */
#include "figures/basic/QxPolylineStructureEdits.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxPolylineAttributeUndoRecord.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylineStructureUndoRecord.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>

namespace {

// The three cases in which neither delete nor detach has anything to do.
bool hasPartialSelection(const QxPolylineFigure& figure) {
    if (!figure.arePartsSelected() || figure.getSegmentCount() == 0)
        return false;
    const auto& bits = figure.getSegmentSelection();
    // The selection may hold more entries than there are segments, so just the first
    // getSegmentCount() count; it must not hold fewer, as the iterator is advanced unchecked.
    const auto end = bits.begin() + figure.getSegmentCount();
    return std::find(bits.begin(), end, false) != end;
}

} // namespace

QxCompoundUndoRecord* deleteSelectedSegments(QxPolylineFigure& figure) {
    if (!hasPartialSelection(figure))
        return nullptr;
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->addRecord(new QxPolylineAttributeUndoRecord(&figure));
    auto removal = std::make_unique<QxPolylineStructureUndoRecord>(0, &figure);
    removal->setValid(true);
    std::vector<bool> bits = figure.getSegmentSelection();
    // removeSegments refuses a vector whose length differs from the segment count, so surplus
    // selection entries are cut off.
    bits.resize(static_cast<std::size_t>(figure.getSegmentCount()));
    removal->removeSegments(bits);
    compound->addRecord(removal.release());
    figure.clearSegmentSelection();
    return compound.release();
}

QxPolylineStructureUndoRecord* extractSelectedSegments(std::unique_ptr<QxPointList>& extracted,
                                                       const std::vector<bool>& bits,
                                                       QxPolylineFigure& figure) {
    QxPointList* list = figure.getPointList();
    if (list == nullptr || bits.empty() ||
        bits.size() != static_cast<std::size_t>(list->getSegmentCount()) ||
        std::find(bits.begin(), bits.end(), true) == bits.end())
        return nullptr;
    // The copy is made before the removal, which destroys the segment records it reads from.
    auto copy = std::make_unique<QxPointListShape>();
    const std::uint8_t mark = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i])
            copy->addSegment(list->getSegment(static_cast<int>(i)).segment, &mark);
    }
    auto record = std::make_unique<QxPolylineStructureUndoRecord>(0, &figure);
    record->setValid(true);
    record->removeSegments(bits);
    // Assigned on success only; on a null return the caller's pointer keeps what it held.
    extracted = std::move(copy);
    return record.release();
}

QxCompoundUndoRecord* detachSelectedSegments(QxPolylineFigure& figure,
                                             std::unique_ptr<QxPolylineFigure>& newFigure) {
    newFigure.reset();
    if (!hasPartialSelection(figure))
        return nullptr;
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->addRecord(new QxPolylineAttributeUndoRecord(&figure));
    std::vector<bool> bits = figure.getSegmentSelection();
    bits.resize(static_cast<std::size_t>(figure.getSegmentCount()));
    std::unique_ptr<QxPointList> extracted;
    QxPolylineStructureUndoRecord* removal = extractSelectedSegments(extracted, bits, figure);
    // Reached when the figure reports selected parts but no segment bit is set; the figure is
    // still unchanged and newFigure stays empty.
    if (removal == nullptr)
        return nullptr;
    compound->addRecord(removal);

    auto detached = std::make_unique<QxPolylineFigure>();
    detached->copyAttributes(figure);
    detached->setMaterial(figure.getMaterial());
    detached->setShape(extracted.release());
    if (QxGroupNode* group = figure.getGroup())
        group->addMember(detached.get(), false);
    figure.clearSegmentSelection();
    newFigure = std::move(detached);
    return compound.release();
}

QxCompoundUndoRecord* cutPolylineByViewLines(QxPolylineFigure& figure,
                                             const std::vector<Qx3DSegment>& viewLines) {
    QxPointList* list = figure.getPointList();
    if (list == nullptr)
        return nullptr;
    const int count = list->getSegmentCount();
    std::vector<bool> crossed(static_cast<std::size_t>(count), false);
    std::vector<Qx3DSegment> pieces;
    for (int i = 0; i < count; ++i) {
        const Qx3DSegment s = list->getSegment(i).segment;
        const Qx3DPoint& start = s.getStart();
        const Qx3DPoint& end = s.getEnd();
        const Qx3DPoint d = end - start;
        std::vector<Qx3DPoint> crossings;
        // Each neighbouring pair of view lines spans one strip, so n lines give n - 1 strips; with
        // fewer than two lines the loop does not run.
        for (std::size_t j = 0; j + 1 < viewLines.size(); ++j) {
            const Qx3DSegment& a = viewLines[j];
            const Qx3DSegment& b = viewLines[j + 1];
            const Qx3DTriangle t1(a.getStart(), a.getEnd(), b.getStart());
            const Qx3DTriangle t2(a.getEnd(), b.getStart(), b.getEnd());
            Qx3DPoint x;
            // The point x comes from the test with t1 alone, and t2 merely checks that same point.
            // Two neighbouring view lines therefore have to lie in one plane, as parallel ones do,
            // for both halves of the strip to work.
            if (!segmentTrianglePlaneIntersectionStrict(s, x, t1))
                continue;
            if (!isPointInTriangle(x, t1) && !isPointInTriangle(x, t2))
                continue;
            // A negative dot product means the point lies behind the segment's start; the
            // tolerance keeps a point that is there by rounding only.
            if (Qx3DPoint::dot(x - start, d) < -geometricTolerance)
                continue;
            crossed[static_cast<std::size_t>(i)] = true;
            crossings.push_back(x);
        }
        if (crossings.empty())
            continue;
        std::vector<int> order;
        // Crossings are found in view line order, not along the segment. For a segment from x = 0
        // to 10 crossed at 7 and then at 3, the order is 1, 0 and the pieces are 0 to 3, 3 to 7
        // and 7 to 10.
        sortPointsAlongDirection(crossings, order, d);
        Qx3DPoint from = start;
        for (int k : order) {
            const Qx3DPoint& to = crossings[static_cast<std::size_t>(k)];
            // The same point can be found twice, for example on the view line shared by two
            // strips; skipping equal points avoids pieces of zero length.
            if (!(from == to))
                pieces.emplace_back(from, to);
            from = to;
        }
        if (!(from == end))
            pieces.emplace_back(from, end);
    }
    // The figure has not been touched up to here, so there is nothing to take back.
    if (pieces.empty())
        return nullptr;

    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->addRecord(new QxPolylineAttributeUndoRecord(&figure));
    // The removal has to come first: its indices refer to the uncut list, while those of the
    // addition refer to the list after the removal. Undo therefore has to take the pieces out
    // before the old segments go back in.
    auto removal = std::make_unique<QxPolylineStructureUndoRecord>(0, &figure);
    removal->setValid(true);
    removal->removeSegments(crossed);
    compound->addRecord(removal.release());
    auto addition = std::make_unique<QxPolylineStructureUndoRecord>(1, &figure);
    addition->setValid(true);
    addition->recordAddedSegments(pieces);
    compound->addRecord(addition.release());
    figure.clearSegmentSelection();
    return compound.release();
}
