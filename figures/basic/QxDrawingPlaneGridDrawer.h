#pragma once
// The square grid of a view's drawing plane: drawn around the point of the
// plane the view looks at, and asked for the grid node nearest to a point of
// the plane when input snaps to the grid. The plane triangle belongs to the
// view; vertex 0 is the grid origin and the edge 0 -> 1 the first grid axis.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class Qx3DTriangle;

class QxDrawingPlaneGridDrawer : public QxDrawer {
public:
    static constexpr double defaultSpacing = 5.0;
    static constexpr unsigned defaultLineCount = 80;
    // Every fifth grid line, counted from the origin, is drawn thick.
    static constexpr int thickLineEvery = 5;

    explicit QxDrawingPlaneGridDrawer(const Qx3DTriangle* plane = nullptr,
                                      double spacing = defaultSpacing,
                                      unsigned lineCount = defaultLineCount);

    bool isSelected() const override { return false; }
    int getPartCount() const override { return 1; }
    // The whole grid, first pass only, in the "DrawingPlane" colour.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The grid is never highlighted and never picked.
    void drawHighlight(int, bool, QxGLEngine&) override {}
    void drawTwoPass(int, bool, QxGLEngine&) override {}
    // The grid has no box of its own: nothing is written.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // The empty box (maximum -9999999999, minimum +9999999999).
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;

    // The node (i, j) nearest to a point of the plane, a half rounding to the
    // lower index. False, outputs untouched, without a plane, for a spacing
    // below 5e-5, a degenerate plane or a point farther than 5e-5 from it.
    bool nearestNode(const Qx3DPoint& p, int& i, int& j) const;
    // vertex 0 + (e1 i + e2 j) * spacing; i and j need not be whole.
    void gridPoint(Qx3DPoint& out, double i, double j) const;
    // e1: unit vector from vertex 0 to vertex 1; e2: unit vector of n x e1.
    void gridAxes(Qx3DPoint& e1, Qx3DPoint& e2) const;

    void setPlane(const Qx3DTriangle* triangle) noexcept { plane = triangle; }
    const Qx3DTriangle* getPlane() const noexcept { return plane; }
    // A negative spacing is ignored.
    void setSpacing(double value) noexcept;
    double getSpacing() const noexcept { return spacing; }
    void setLineCount(unsigned count) noexcept { lineCount = count; }
    unsigned getLineCount() const noexcept { return lineCount; }

private:
    const Qx3DTriangle* plane;
    double spacing;
    unsigned lineCount;
};
