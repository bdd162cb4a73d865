/*
 * Breaks the target figures into line items, finds where the items meet and replaces each cut
 * figure with its pieces. Each figure remembers which slice of the shared item vector it filled,
 * and this slice is how its crossings are found again after the search. All figures must have
 * contributed their items before the search runs, and all cuts must be finished before any source
 * is removed. A figure that yields no cut stays in the document as it was.
 */
#include "commands/document/QxLineIntersectionCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxLineCrossings.h"
#include "commands/document/QxLinePieceFigures.h"
#include "commands/document/QxLinePieces.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

#include <memory>

namespace {

// The items one kept figure contributed: [first, end).
struct CrossingFigure {
    // A segment figure followed by a polyline of three segments gives the ranges [0, 1) and [1,
    // 4).
    int index = 0;
    std::size_t first = 0;
    std::size_t end = 0;
};

// Polyline segments enter in list order, one item each, which lets cutCrossedFigure rebuild the
// shape from the range. A figure whose shape, curve or arc is null adds nothing, and its range
// stays empty.
void addCrossingItems(QxModelFigure& figure, int index, std::vector<QxLineCrossingItem>& items) {
    switch (figure.getType()) {
    case kFigureLineSegment:
        items.push_back(QxLineCrossingItem::straightItem(
            index, 0, static_cast<QxLineSegmentFigure&>(figure).getSegment()));
        break;
    case kFigurePolyline:
        if (const QxPointList* list = static_cast<QxPolylineFigure&>(figure).getPointList()) {
            for (int s = 0; s < list->getSegmentCount(); ++s)
                items.push_back(
                    QxLineCrossingItem::straightItem(index, s, list->getSegment(s).segment));
        }
        break;
    case kFigureNurbsCurve:
        if (const QxNurbsCurve* curve = static_cast<QxNurbsCurveFigure&>(figure).getCurve())
            items.push_back(QxLineCrossingItem::curveItem(index, *curve));
        break;
    case kFigureArc:
        if (const QxArc* arc = static_cast<QxArcFigure&>(figure).getArc())
            items.push_back(QxLineCrossingItem::arcItem(index, *arc));
        break;
    default:
        break;
    }
}

// Appends the pieces of one figure; true when the figure is to be removed.
bool cutCrossedFigure(QxCommandEdit& edit, QxModelFigure& figure,
                      const std::vector<QxLineCrossingItem>& items, const CrossingFigure& range) {
    QxGroupNode* group = figure.getGroup();
    const auto append = [&](std::unique_ptr<QxModelFigure> piece) {
        edit.addFigure(piece.release(), group);
    };
    switch (figure.getType()) {
    case kFigureLineSegment: {
        // A segment figure contributes exactly one item, so this range needs no test for being
        // empty, unlike those of curves and arcs.
        const QxLineCrossingItem& item = items[range.first];
        if (item.points.empty())
            return false;
        const auto& source = static_cast<const QxLineSegmentFigure&>(figure);
        // Crossings are stored in the order in which the search met them, so they are sorted along
        // the segment first. A segment from 0 to 10 with crossings at 7 and 3 becomes 0–3, 3–7 and
        // 7–10.
        const std::vector<Qx3DSegment> pieces =
            chainPieces(item.segment.getStart(), orderAlongSegment(item.segment, item.points),
                        item.segment.getEnd());
        for (const Qx3DSegment& piece : pieces)
            append(makeSegmentPiece(source, piece));
        return !pieces.empty();
    }
    case kFigurePolyline: {
        bool touched = false;
        // One crossed segment is enough to rebuild the whole polyline; its uncrossed segments are
        // then copied over unchanged so that they are not lost.
        for (std::size_t k = range.first; k < range.end; ++k)
            touched = touched || !items[k].points.empty();
        if (!touched)
            return false;
        const auto& source = static_cast<const QxPolylineFigure&>(figure);
        QxPointListShape rebuilt;
        std::vector<Qx3DPoint> splitPoints;
        const std::uint8_t plain = 0;
        for (std::size_t k = range.first; k < range.end; ++k) {
            const QxLineCrossingItem& item = items[k];
            if (item.points.empty()) {
                rebuilt.addSegment(item.segment, &plain);
                continue;
            }
            // The points are used twice: they divide this segment, which gives the rebuilt list
            // vertices at the crossings, and they are collected as the places where the list is
            // split into chains afterwards.
            splitPoints.insert(splitPoints.end(), item.points.begin(), item.points.end());
            for (const Qx3DSegment& piece :
                 chainPieces(item.segment.getStart(), orderAlongSegment(item.segment, item.points),
                             item.segment.getEnd()))
                rebuilt.addSegment(piece, &plain);
        }
        std::vector<std::unique_ptr<QxPointList>> chains;
        splitPointListAtPoints(rebuilt, chains, splitPoints);
        for (const std::unique_ptr<QxPointList>& chain : chains)
            append(makePolylinePiece(source, *chain));
        return true;
    }
    case kFigureNurbsCurve: {
        if (range.first == range.end || items[range.first].parameters.empty())
            return false;
        const auto& source = static_cast<const QxNurbsCurveFigure&>(figure);
        std::vector<std::unique_ptr<QxNurbsCurve>> pieces = cutCurveAtParameters(
            *items[range.first].curve, items[range.first].parameters, QxCurveCutKnots::once);
        for (std::unique_ptr<QxNurbsCurve>& piece : pieces)
            append(makeCurvePiece(source, std::move(piece)));
        // There are no pieces when, for example, each crossing lies within the tolerance of a
        // curve end; the source is then kept. The arc case works the same way.
        return !pieces.empty();
    }
    case kFigureArc: {
        if (range.first == range.end || items[range.first].parameters.empty())
            return false;
        const auto& source = static_cast<const QxArcFigure&>(figure);
        const std::vector<QxArc> pieces =
            cutArcAtAngles(*items[range.first].arc, items[range.first].parameters);
        for (const QxArc& piece : pieces)
            append(makeArcPiece(source, piece));
        return !pieces.empty();
    }
    default:
        return false;
    }
}

} // namespace

void onComputeLineIntersections(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest(
        {kFigurePolyline, kFigureLineSegment, kFigureNurbsCurve, kFigureArc}, u"交差計算");
    std::vector<int> kept;
    if (!takeCommandTargets(document, request, 33131, kept))
        return;
    if (!dropBoneFigures(document, kept))
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    std::vector<QxLineCrossingItem> items;
    std::vector<CrossingFigure> ranges;
    for (int index : kept) {
        CrossingFigure range;
        range.index = index;
        // Positions are stored rather than pointers because the vector may reallocate while later
        // figures add their items.
        range.first = items.size();
        addCrossingItems(*list[static_cast<std::size_t>(index)], index, items);
        range.end = items.size();
        ranges.push_back(range);
    }
    // The search fills points and parameters in place, without adding or reordering items, so the
    // ranges taken above still hold.
    findLineCrossings(items);

    std::vector<int> removal;
    for (const CrossingFigure& range : ranges) {
        // Appending pieces never moves the kept figures: new ones go last.
        QxModelFigure& figure = *document.getFigureList()[static_cast<std::size_t>(range.index)];
        if (cutCrossedFigure(edit, figure, items, range))
            removal.push_back(range.index);
    }
    // Removal waits until each figure has been handled: curve and arc items point into their
    // source figures, and the stored indices count on the sources still being in the list.
    edit.removeSources(removal);
    edit.commit(u"線の交差計算");
}
