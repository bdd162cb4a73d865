/*
 * Builds the figure for one piece of a cut line in two ways. The make functions construct a fresh
 * figure from the piece and the source's material and then copy the attributes, while the clone
 * functions duplicate the whole source and replace its geometry. Both deselect the result as their
 * last step and hand ownership to the caller.
 */
#include "commands/document/QxLinePieceFigures.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylinePointLists.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

std::unique_ptr<QxModelFigure> makeSegmentPiece(const QxLineSegmentFigure& source,
                                                const Qx3DSegment& piece) {
    auto figure = std::make_unique<QxLineSegmentFigure>(piece, source.getMaterial());
    figure->copyAttributes(source);
    // Comes after copyAttributes so that the piece ends up deselected whatever the copied
    // attributes contain.
    figure->select(false);
    return figure;
}

std::unique_ptr<QxModelFigure> makePolylinePiece(const QxPolylineFigure& source,
                                                 const QxPointList& piece) {
    auto figure = std::make_unique<QxPolylineFigure>(piece, source.getMaterial());
    figure->copyAttributes(source);
    figure->select(false);
    return figure;
}

std::unique_ptr<QxModelFigure> makeCurvePiece(const QxNurbsCurveFigure& source,
                                              std::unique_ptr<QxNurbsCurve> piece) {
    // Ownership of the curve moves from the caller's pointer to the new figure; the piece is not
    // copied.
    auto figure = std::make_unique<QxNurbsCurveFigure>(piece.release(), source.getMaterial());
    figure->copyAttributes(source);
    figure->select(false);
    return figure;
}

std::unique_ptr<QxModelFigure> makeArcPiece(const QxArcFigure& source, const QxArc& piece) {
    auto figure = std::make_unique<QxArcFigure>(piece, source.getMaterial());
    figure->copyAttributes(source);
    figure->select(false);
    return figure;
}

std::unique_ptr<QxModelFigure> cloneSegmentPiece(const QxLineSegmentFigure& source,
                                                 const Qx3DSegment& piece) {
    std::unique_ptr<QxModelFigure> figure(source.clone());
    auto* segment = static_cast<QxLineSegmentFigure*>(figure.get());
    segment->getSegment().setStart(piece.getStart());
    segment->getSegment().setEnd(piece.getEnd());
    // The clone is detached from any group, since the caller decides where the piece belongs.
    figure->setGroup(nullptr);
    figure->select(false);
    return figure;
}

std::unique_ptr<QxModelFigure> clonePolylinePiece(const QxPolylineFigure& source,
                                                  const QxPointList& piece) {
    std::unique_ptr<QxModelFigure> figure(source.clone());
    auto* polyline = static_cast<QxPolylineFigure*>(figure.get());
    auto shape = std::make_unique<QxPointListShape>();
    // The piece stays with the caller, so the figure receives a copy of its own.
    copyPointListExactly(piece, *shape);
    polyline->setShape(shape.release());
    // A selection taken over from the source would refer to the source's segments, not to those of
    // the new shape.
    polyline->clearSegmentSelection();
    figure->setGroup(nullptr);
    figure->select(false);
    return figure;
}
