#pragma once
// The figures that stand for the pieces of a cut line figure: new figures of
// the source's type with the piece's shape, the source's display attributes
// and material, not selected and not yet in any group (the caller makes
// them members of the source's group when it appends them).

#include <memory>

class Qx3DSegment;
class QxArc;
class QxArcFigure;
class QxLineSegmentFigure;
class QxModelFigure;
class QxNurbsCurve;
class QxNurbsCurveFigure;
class QxPointList;
class QxPolylineFigure;

std::unique_ptr<QxModelFigure> makeSegmentPiece(const QxLineSegmentFigure& source,
                                                const Qx3DSegment& piece);
std::unique_ptr<QxModelFigure> makePolylinePiece(const QxPolylineFigure& source,
                                                 const QxPointList& piece);
std::unique_ptr<QxModelFigure> makeCurvePiece(const QxNurbsCurveFigure& source,
                                              std::unique_ptr<QxNurbsCurve> piece);
std::unique_ptr<QxModelFigure> makeArcPiece(const QxArcFigure& source, const QxArc& piece);

// Clones of the source (material, attributes and visibility) deselected,
// with the piece's shape; their partial selections are cleared.
std::unique_ptr<QxModelFigure> cloneSegmentPiece(const QxLineSegmentFigure& source,
                                                 const Qx3DSegment& piece);
std::unique_ptr<QxModelFigure> clonePolylinePiece(const QxPolylineFigure& source,
                                                  const QxPointList& piece);
