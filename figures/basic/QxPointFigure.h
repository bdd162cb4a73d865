#pragma once
// The point figure: one 3D point, shown in the editing views as a marker and
// rendered as a small sphere of its rendering radius.

#include "figures/core/QxModelFigure.h"
#include "geometry/Qx3DPoint.h"

class QxPointFigure : public QxModelFigure {
public:
    // Visible, not selected, radius 0; the shape is a copy of the point.
    explicit QxPointFigure(const Qx3DPoint& point = Qx3DPoint(), QxMaterial* m = nullptr);

    // Stores the shape and (re)binds the drawer, making it when missing.
    void setShape(Qx3DFigure* newShape) override;
    // Copies the radius of another point figure; other kinds are ignored.
    void copyAttributes(const QxModelFigure& source) override;
    // The point's box pushed out by max(5e-5, radius) on every side.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    int getType() const override { return kFigurePoint; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One control point, index 0.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Only a list whose first index is 0 moves the point, by the first offset.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    void reverse() override {}

    Qx3DPoint& getPoint() { return *static_cast<Qx3DPoint*>(shape.get()); }
    const Qx3DPoint& getPoint() const { return *static_cast<const Qx3DPoint*>(shape.get()); }
    void setPoint(const Qx3DPoint& p) { getPoint().assign(p); }
    float getRadius() const noexcept { return radius; }
    void setRadius(float r) noexcept { radius = r; }

private:
    void transformPoint(const Qx3DTMatrix& m);

    float radius = 0.0f;
};
