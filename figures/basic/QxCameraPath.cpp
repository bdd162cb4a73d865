/*
 * Stores a camera path as three parallel lists in which one index, a station, picks a vertex, a
 * direction point and an upper point. The last two are kept as absolute points, not vectors, so a
 * transform treats the lists alike, and the getters subtract the vertex. The bounding box is
 * cached: transform and setData rebuild it, while edits to single points show in it only after
 * updateBoundingBox.
 */
#include "figures/basic/QxCameraPath.h"

#include "geometry/QxMaxMinBox.h"

#include <algorithm>
#include <utility>

namespace {

} // namespace

QxCameraPath::QxCameraPath() {
    resetBox(boundingBox);
}

// The lists are taken as given, so they must have equal lengths.
QxCameraPath::QxCameraPath(const std::vector<Qx3DPoint>& v, const std::vector<Qx3DPoint>& d,
                           const std::vector<Qx3DPoint>& u)
    : vertices(v), directionPoints(d), upperPoints(u) {
    updateBoundingBox();
}

bool QxCameraPath::transform(const Qx3DTMatrix& m) {
    for (auto* list : {&vertices, &directionPoints, &upperPoints})
        for (Qx3DPoint& p : *list)
            p.transform(m);
    updateBoundingBox();
    return true;
}

void QxCameraPath::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                             double& minY, double& minZ,
                                             const Qx3DTMatrix& m) const {
    double box[6];
    resetBox(box);
    // The box is grown from the mapped points rather than from the corners of the cached box,
    // which keeps it tight under rotation.
    for (const auto* list : {&vertices, &directionPoints, &upperPoints})
        for (const Qx3DPoint& p : *list)
            growBox(box, p.transformed(m));
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxCameraPath::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                  double& minY, double& minZ) const {
    copyBox(boundingBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxCameraPath::setData(const std::vector<Qx3DPoint>& v, const std::vector<Qx3DPoint>& d,
                           const std::vector<Qx3DPoint>& u) {
    // Checked before anything is assigned, so a refused call leaves the path as it was.
    if (v.empty() || v.size() != d.size() || v.size() != u.size())
        return false;
    vertices = v;
    directionPoints = d;
    upperPoints = u;
    updateBoundingBox();
    return true;
}

void QxCameraPath::updateBoundingBox() {
    resetBox(boundingBox);
    for (const auto* list : {&vertices, &directionPoints, &upperPoints})
        for (const Qx3DPoint& p : *list)
            growBox(boundingBox, p);
}

void QxCameraPath::clear() {
    vertices.clear();
    directionPoints.clear();
    upperPoints.clear();
}

bool QxCameraPath::getVertex(int index, Qx3DPoint& out) const {
    if (!inRange(index))
        return false;
    out = vertices[static_cast<std::size_t>(index)];
    return true;
}

// The direction and upper points stay where they are, so both vectors change. With a direction
// point at (1, 0, 0), moving the vertex from the origin to (0, 1, 0) turns the direction into (1,
// -1, 0).
bool QxCameraPath::setVertex(int index, const Qx3DPoint& p) {
    if (!inRange(index))
        return false;
    vertices[static_cast<std::size_t>(index)] = p;
    return true;
}

bool QxCameraPath::getDirection(int index, Qx3DPoint& out) const {
    if (!inRange(index))
        return false;
    const auto i = static_cast<std::size_t>(index);
    out = directionPoints[i] - vertices[i];
    return true;
}

bool QxCameraPath::setDirection(int index, const Qx3DPoint& v) {
    if (!inRange(index))
        return false;
    const auto i = static_cast<std::size_t>(index);
    // Relative to the current vertex, so when both change, set the vertex first.
    directionPoints[i] = vertices[i] + v;
    return true;
}

bool QxCameraPath::getUpper(int index, Qx3DPoint& out) const {
    if (!inRange(index))
        return false;
    const auto i = static_cast<std::size_t>(index);
    out = upperPoints[i] - vertices[i];
    return true;
}

bool QxCameraPath::setUpper(int index, const Qx3DPoint& v) {
    if (!inRange(index))
        return false;
    const auto i = static_cast<std::size_t>(index);
    upperPoints[i] = vertices[i] + v;
    return true;
}

Qx3DPoint* QxCameraPath::getControlPointAddress(int index) {
    // as_const selects the const overload; without it this function would call itself.
    return const_cast<Qx3DPoint*>(std::as_const(*this).getControlPointAddress(index));
}

const Qx3DPoint* QxCameraPath::getControlPointAddress(int index) const {
    // The sign needs its own test because -1 / 3 is 0 in C++ and would pass for station 0.
    if (index < 0 || !inRange(index / 3))
        return nullptr;
    const auto station = static_cast<std::size_t>(index / 3);
    // Control points are numbered by station, three to each: index 7 is station 2, remainder 1,
    // its direction point.
    switch (index % 3) {
    case 0:
        return &vertices[station];
    case 1:
        return &directionPoints[station];
    default:
        return &upperPoints[station];
    }
}

bool QxCameraPath::getControlPoint(int index, Qx3DPoint& out) const {
    const Qx3DPoint* p = getControlPointAddress(index);
    if (!p)
        return false;
    out = *p;
    return true;
}

bool QxCameraPath::setControlPoint(int index, const Qx3DPoint& p) {
    Qx3DPoint* stored = getControlPointAddress(index);
    if (!stored)
        return false;
    *stored = p;
    return true;
}

// The lists must be reversed together, or the stations would mix points of different views.
void QxCameraPath::reverse() {
    std::reverse(vertices.begin(), vertices.end());
    std::reverse(directionPoints.begin(), directionPoints.end());
    std::reverse(upperPoints.begin(), upperPoints.end());
}
