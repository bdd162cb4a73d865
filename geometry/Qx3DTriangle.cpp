/*
 * Moves, boxes and gives indexed access to a triangle's three stored vertices; both box queries
 * share one helper, and normal and area are recomputed from the vertices on request, so edits here
 * leave no cached value to refresh.
 */
#include "geometry/Qx3DTriangle.h"

#include "geometry/QxGeometryConstants.h"

namespace {

// Each axis is handled on its own, so a box corner need not be a vertex: (0,0,0), (4,1,0), (1,3,2)
// give maxima (4,3,2) and minima (0,0,0).
void boxOfThree(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, double& maxX,
                double& maxY, double& maxZ, double& minX, double& minY, double& minZ) {
    minMax3(a.x, b.x, c.x, maxX, minX);
    minMax3(a.y, b.y, c.y, maxY, minY);
    minMax3(a.z, b.z, c.z, maxZ, minZ);
}

} // namespace

// Vertex order is kept, so under a mirroring matrix getNormal() yields the opposite of the
// mirrored old normal.
bool Qx3DTriangle::transform(const Qx3DTMatrix& m) {
    vertex0_.transform(m);
    vertex1_.transform(m);
    vertex2_.transform(m);
    return true;
}

void Qx3DTriangle::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                             double& minY, double& minZ,
                                             const Qx3DTMatrix& m) const {
    // An affine map keeps a triangle a triangle, so boxing three mapped copies is enough.
    boxOfThree(vertex0_.transformed(m), vertex1_.transformed(m), vertex2_.transformed(m), maxX,
               maxY, maxZ, minX, minY, minZ);
}

void Qx3DTriangle::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                  double& minY, double& minZ) const {
    boxOfThree(vertex0_, vertex1_, vertex2_, maxX, maxY, maxZ, minX, minY, minZ);
}

bool Qx3DTriangle::getVertex(Qx3DPoint& out, int index) const {
    switch (index) {
    case 0:
        out.assign(vertex0_);
        return true;
    case 1:
        out.assign(vertex1_);
        return true;
    case 2:
        out.assign(vertex2_);
        return true;
    default:
        return false;
    }
}

// The address points into this triangle: writes through it change the shape, and it must not
// outlive the object. A bad index leaves out unchanged.
bool Qx3DTriangle::getVertexPointer(Qx3DPoint*& out, int index) {
    switch (index) {
    case 0:
        out = &vertex0_;
        return true;
    case 1:
        out = &vertex1_;
        return true;
    case 2:
        out = &vertex2_;
        return true;
    default:
        return false;
    }
}

bool Qx3DTriangle::setVertex(const Qx3DPoint& p, int index) {
    switch (index) {
    case 0:
        vertex0_.assign(p);
        return true;
    case 1:
        vertex1_.assign(p);
        return true;
    case 2:
        vertex2_.assign(p);
        return true;
    default:
        return false;
    }
}
