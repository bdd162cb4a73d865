#pragma once
// The triangle shape: also the working type of every routine that handles
// faces (mesh faces are handed out as triangles; the plane and triangle queries
// take them). Vertices 0, 1, 2 are A, B, C; counter-clockwise order gives the
// normal's direction.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

class Qx3DTriangle : public Qx3DFigure {
public:
    Qx3DTriangle() = default;
    Qx3DTriangle(const Qx3DPoint& v0, const Qx3DPoint& v1, const Qx3DPoint& v2)
        : vertex0_(v0), vertex1_(v1), vertex2_(v2) {}
    Qx3DTriangle(const Qx3DTriangle&) = default;
    Qx3DTriangle& operator=(const Qx3DTriangle&) = default;
    ~Qx3DTriangle() override = default;

    // Transforms the three vertices affinely; always true.
    bool transform(const Qx3DTMatrix& m) override;
    // The tight box of the transformed vertices.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    Qx3DPoint& getVertex0() { return vertex0_; }
    Qx3DPoint& getVertex1() { return vertex1_; }
    Qx3DPoint& getVertex2() { return vertex2_; }
    const Qx3DPoint& getVertex0() const { return vertex0_; }
    const Qx3DPoint& getVertex1() const { return vertex1_; }
    const Qx3DPoint& getVertex2() const { return vertex2_; }

    // Copies vertex 0, 1 or 2 into out; any other index is false with out
    // untouched.
    bool getVertex(Qx3DPoint& out, int index) const;
    // out = address of vertex 0, 1 or 2; false for other indexes.
    bool getVertexPointer(Qx3DPoint*& out, int index);

    Qx3DPoint& setVertex0(const Qx3DPoint& p) { return vertex0_.assign(p); }
    Qx3DPoint& setVertex1(const Qx3DPoint& p) { return vertex1_.assign(p); }
    Qx3DPoint& setVertex2(const Qx3DPoint& p) { return vertex2_.assign(p); }
    // Sets vertex 0, 1 or 2; false for other indexes.
    bool setVertex(const Qx3DPoint& p, int index);

    // (B - A) x (C - A), not normalised: its length is twice the area.
    Qx3DPoint getNormal() const {
        return Qx3DPoint::cross(vertex1_ - vertex0_, vertex2_ - vertex0_);
    }
    double getArea() const { return 0.5 * getNormal().length(); }

private:
    Qx3DPoint vertex0_;
    Qx3DPoint vertex1_;
    Qx3DPoint vertex2_;
};
