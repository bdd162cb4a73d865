#pragma once
// The pyramid metaball figure (type 18): a document figure whose shape is a
// QxMetaPyramidElement. It keeps its own copies of the placement and the
// stored sizes, which run ahead of the element during a deferred drag.

#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxMetaPyramidDrawer;
class QxMetaPyramidElement;
class QxPointwiseTransform;
class QxUndoRecord;

class QxMetaPyramidFigure
    : public QxMetaKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement, QxMetaPyramidDrawer> {
public:
    // No shape, flags clear, centre at the origin, no warp.
    QxMetaPyramidFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaPyramidFigure(const QxMetaPyramidFigure& other);
    QxMetaPyramidFigure& operator=(const QxMetaPyramidFigure&) = delete;
    ~QxMetaPyramidFigure() override;

    // Adopts a QxMetaPyramidElement (anything else is deleted and the figure is
    // left without shape): placement and sizes copied, the figure's warp handed
    // over, withdrawn and re-added around the change.
    void setShape(Qx3DFigure* newShape) override;
    void endChange() override;
    // Each size follows the image of its own axis; the band 0.5458 x corner is
    // kept and only the inner part of each size scales.
    bool transform(const Qx3DTMatrix& m) override;
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;

    int getType() const override { return kFigureMetaPyramid; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One control point at the centre.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    void assign(const QxModelFigure& source) override;

    // Element setParameters, then the figure's copies; angles in degrees. No
    // re-registration: callers bracket.
    void setShape(double bottomWidth, double bottomHeight, double height, double corner,
                  double angleX, double angleY, double angleZ, const Qx3DPoint& centre);
    void copyFrom(const QxMetaPyramidFigure& other);
    void moveCentre(const Qx3DPoint& offset);

    const Qx3DPoint& getCentre() const noexcept { return centre; }
    double getAngleX() const noexcept { return angleX; }
    double getAngleY() const noexcept { return angleY; }
    double getAngleZ() const noexcept { return angleZ; }
    double getBottomWidth() const noexcept { return bottomWidth; }
    double getBottomHeight() const noexcept { return bottomHeight; }
    double getHeight() const noexcept { return height; }
    double getCorner() const noexcept { return corner; }
    // The sizes of the visible surface (the 0.5 level of a lone pyramid).
    double getVisibleBottomWidth() const noexcept;
    double getVisibleBottomHeight() const noexcept;
    double getVisibleHeight() const noexcept;

protected:
    void translateBy(const Qx3DPoint& d) override;
    // The frame turns with the centre.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;

private:
    // Element parameters := the figure's copies.
    void pushToElement();
    // centre := m * centre and the frame turned by the linear part of m,
    // inside the geometric bracket (m is a rigid motion).
    void moveRigidly(const Qx3DTMatrix& m);
    // New sizes from the inner half axes X, Y, Z; angles from X and Z; the
    // warp resized; then the element and the geometric re-add.
    void applyAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z);

    Qx3DPoint centre;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    double bottomWidth = 0.0;
    double bottomHeight = 0.0;
    double height = 0.0;
    double corner = 0.0;
};

extern template class QxMetaKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                       QxMetaPyramidDrawer>;
