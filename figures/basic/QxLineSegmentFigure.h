#pragma once
// The line-segment figure: a segment with a rendering radius, drawn in the
// editing views as a line with an optional tube outline, and cut into pieces
// by a drawn cutting line.

#include "figures/core/QxModelFigure.h"
#include "geometry/Qx3DSegment.h"

class QxLineSegmentFigure : public QxModelFigure {
public:
    // Visible, not selected, radius 0; the shape is a copy of the segment.
    explicit QxLineSegmentFigure(const Qx3DSegment& segment = Qx3DSegment(),
                                 QxMaterial* m = nullptr);

    // Stores the shape and (re)binds the drawer, making it when missing.
    void setShape(Qx3DFigure* newShape) override;
    // Copies the radius of another segment figure; other kinds are ignored.
    void copyAttributes(const QxModelFigure& source) override;
    // The segment's box grown by the radius on every side.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // cuttingSegments holds the view lines as (start, end) pairs; each two
    // consecutive lines span the quadrilateral that cuts.
    // Replaces the segment by its pieces between the crossings strictly inside
    // it: the pieces are added (selected, with material, radius and group),
    // then the segment is removed through the document. Null when nothing
    // crossed or the document could not remove the segment (nothing changes).
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;

    int getType() const override { return kFigureLineSegment; }
    // The start, then the end.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Index 0 on the start, 1 on the end.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Pair by pair in order; an index outside 0..1 ends the list.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    // Moves both ends by the summed influence of the listed targets and
    // rewrites the lists to the moves made, so that offsetControlPoints and
    // unmoveControlPoints redo and undo them.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    // Exchanges start and end.
    void reverse() override;

    Qx3DSegment& getSegment() { return *static_cast<Qx3DSegment*>(shape.get()); }
    const Qx3DSegment& getSegment() const { return *static_cast<const Qx3DSegment*>(shape.get()); }
    float getRadius() const noexcept { return radius; }
    void setRadius(float r) noexcept { radius = r; }

private:
    void applyOffsets(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                      double sign);

    float radius = 0.0f;
};
