/*
 * Answers the tracer's hit, plane and bounds queries from the three corners alone, computing the
 * normal afresh on each call.
 */
#include "tests/support/render_fixtures/fixture_triangle.h"

#include "geometry/QxGeometryConstants.h"

bool FixtureTriangle::intersect(const QxRay& ray, QxRayHit& hit) const {
    if (!hitsInside(ray.origin, ray.direction, hit.t)) {
        return false;
    }
    // Flat shading: both normals are the plane's, whichever side the ray comes from.
    hit.geometricNormal = unitNormal();
    hit.shadingNormal = hit.geometricNormal;
    hit.sample = look_;
    hit.material = nullptr;
    return true;
}

Qx3DPoint FixtureTriangle::unitNormal() const {
    return Qx3DPoint::cross(b_ - a_, c_ - a_).normalized();
}

bool fixtureTrianglePlane(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          double vertices[9], double plane[4]) {
    const Qx3DPoint* p[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        vertices[i * 3] = p[i]->x;
        vertices[i * 3 + 1] = p[i]->y;
        vertices[i * 3 + 2] = p[i]->z;
    }
    const Qx3DPoint n = Qx3DPoint::cross(b - a, c - a);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    // The plane passes through a, which fixes d: corners (0,0,2), (1,0,2), (0,1,2) give n =
    // (0,0,1) and d = -2.
    plane[3] = -Qx3DPoint::dot(n, a);
    return true;
}

bool FixtureTriangle::getPlane(double vertices[9], double plane[4]) const {
    return fixtureTrianglePlane(a_, b_, c_, vertices, plane);
}

void FixtureTriangle::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ) const {
    // The maximum comes before the minimum here, as in this method's own parameters.
    minMax3(a_.x, b_.x, c_.x, maxX, minX);
    minMax3(a_.y, b_.y, c_.y, maxY, minY);
    minMax3(a_.z, b_.z, c_.z, maxZ, minZ);
}
