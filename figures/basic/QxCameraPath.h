#pragma once
// The geometry of a camera path: camera stations, each a camera position (a
// vertex), a point the camera looks towards and a point fixing the camera's
// up direction. Directions and up vectors are stored as points (vertex +
// vector) so that a transform moves, turns and scales them with the vertices.
//
// Control point k is station k / 3: its vertex (k mod 3 = 0), its direction
// point (1) or its up point (2).

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxCameraPath : public Qx3DFigure {
public:
    QxCameraPath();
    // Copies the lists and computes the box; the caller gives lists of equal length.
    QxCameraPath(const std::vector<Qx3DPoint>& vertices,
                 const std::vector<Qx3DPoint>& directionPoints,
                 const std::vector<Qx3DPoint>& upperPoints);
    QxCameraPath(const QxCameraPath&) = default;
    QxCameraPath& operator=(const QxCameraPath&) = default;
    ~QxCameraPath() override = default;

    // Every point of the three lists as a point (w = 1), then the box; true.
    bool transform(const Qx3DTMatrix& m) override;
    // The tight box of the transformed points (the cache is not used).
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The cached box.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // False, and nothing changes, unless there is at least one vertex and the
    // three lists have the same length.
    bool setData(const std::vector<Qx3DPoint>& vertices,
                 const std::vector<Qx3DPoint>& directionPoints,
                 const std::vector<Qx3DPoint>& upperPoints);
    void updateBoundingBox();
    // Empties the three lists (the box is left as it was).
    void clear();

    int getVertexCount() const noexcept { return static_cast<int>(vertices.size()); }

    // The getters give false for an index out of range (the exported
    // functions pass the caller's index unchecked). The single-point setters
    // leave the box to their callers' updateBoundingBox.
    bool getVertex(int index, Qx3DPoint& out) const;
    bool setVertex(int index, const Qx3DPoint& p);
    // Direction point - vertex.
    bool getDirection(int index, Qx3DPoint& out) const;
    bool setDirection(int index, const Qx3DPoint& v);
    // Up point - vertex.
    bool getUpper(int index, Qx3DPoint& out) const;
    bool setUpper(int index, const Qx3DPoint& v);

    // The stored point of control point i; null out of range.
    Qx3DPoint* getControlPointAddress(int index);
    const Qx3DPoint* getControlPointAddress(int index) const;
    bool getControlPoint(int index, Qx3DPoint& out) const;
    bool setControlPoint(int index, const Qx3DPoint& p);

    const std::vector<Qx3DPoint>& getVertices() const noexcept { return vertices; }
    const std::vector<Qx3DPoint>& getDirectionPoints() const noexcept { return directionPoints; }
    const std::vector<Qx3DPoint>& getUpperPoints() const noexcept { return upperPoints; }
    // Reverses the station order (each vertex keeps its direction and up point).
    void reverse();

    // Maximum x, y, z, then minimum x, y, z over all three lists.
    double boundingBox[6];

private:
    bool inRange(int index) const noexcept {
        return index >= 0 && index < static_cast<int>(vertices.size());
    }

    std::vector<Qx3DPoint> vertices;
    std::vector<Qx3DPoint> directionPoints;
    std::vector<Qx3DPoint> upperPoints;
};
