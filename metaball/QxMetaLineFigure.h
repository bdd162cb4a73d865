#pragma once
// The segment metaball figure (type 8): a document figure whose shape is a
// QxMetaLineElement. It keeps its own copy of the end points and radii, which
// run ahead of the element during a deferred drag; the wire drawer reads the
// figure's copy. Transforms move the end points and never change the radii.

#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxMetaLineDrawer;
class QxMetaLineElement;
class QxUndoRecord;

class QxMetaLineFigure
    : public QxMetaKindFigure<QxMetaLineFigure, QxMetaLineElement, QxMetaLineDrawer> {
public:
    // No shape, flags clear, both end points at the origin, radii 0, no warp.
    QxMetaLineFigure();
    // A copy of the other figure (see assign), not in the field until added.
    QxMetaLineFigure(const QxMetaLineFigure& other);
    QxMetaLineFigure& operator=(const QxMetaLineFigure&) = delete;
    ~QxMetaLineFigure() override;

    // Brings the element's end points up to the figure's after a deferred drag.
    void endChange() override;
    // Both end points transformed; the radii stay.
    bool transform(const Qx3DTMatrix& m) override;

    int getType() const override { return kFigureMetaLine; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaLineFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
    // Appends start, then end.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    // Returns a QxMetaLineUndoRecord of the state before the change; the end
    // points restart from the element's before they are transformed.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Index 0 at the start, index 1 at the end.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // offsets[c] moves the end point named by indices[c] (0 start, 1 end);
    // other indices are ignored.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;

    // No bracket: callers bracket. Each sets the figure's value, copies it into
    // the element (box recomputed) and resizes the warp. Non-finite values are
    // refused (false, nothing changed); radii have no lower limit.
    bool setStart(const Qx3DPoint& point);
    bool setEnd(const Qx3DPoint& point);
    bool setStartRadius(double r);
    bool setEndRadius(double r);
    // Resizes the warp to the extents of the box of the two visible end
    // spheres (radii metaSurfaceRatio * radiusStart and * radiusEnd) and hands
    // it to the element. No bracket.
    void resizeWarp();

    const Qx3DSegment& getSegment() const noexcept { return segment; }
    const Qx3DPoint& getStart() const noexcept { return segment.getStart(); }
    const Qx3DPoint& getEnd() const noexcept { return segment.getEnd(); }
    double getStartRadius() const noexcept { return radiusStart; }
    double getEndRadius() const noexcept { return radiusEnd; }

protected:
    // End points and radii.
    void takeValues(QxMetaLineElement& element) override;
    void takeValues(const QxMetaLineFigure& other) override;
    using QxMetaFigure::resizeWarp;
    // Both end points transformed, as transform.
    void translateBy(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;

private:
    // The resize alone: a registered element waiting for endChange keeps
    // reading the previous warp until refreshElementWarp.
    void resizeWarpToEnds();
    // Element end points := the figure's (box recomputed).
    void pushPointsToElement();
    // Moves the end points by the control-point offsets (sign +1 or -1).
    void offsetEnds(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                    double sign);

    Qx3DSegment segment;
    double radiusStart = 0.0;
    double radiusEnd = 0.0;
};

extern template class QxMetaKindFigure<QxMetaLineFigure, QxMetaLineElement, QxMetaLineDrawer>;
