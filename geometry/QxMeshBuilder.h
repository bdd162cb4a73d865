#pragma once
// Points kept sorted along x, y and z at once, each standing for a vertex
// index, so that the points near a position can be found or removed quickly.
// Generators and importers use it to merge coincident vertices.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxOrderedKey.h"

#include <list>
#include <map>
#include <vector>

class QxMeshBuilder {
public:
    QxMeshBuilder() = default;
    QxMeshBuilder(const QxMeshBuilder&) = delete;
    QxMeshBuilder& operator=(const QxMeshBuilder&) = delete;
    virtual ~QxMeshBuilder() = default;

    // Records the point, widens the box and recomputes the extents.
    void insert(const Qx3DPoint& position, int vertexIndex);

    // Appends the vertex index of every point in the cube position ± tolerance
    // (bounds included); true when any was appended.
    bool findPointsNear(std::vector<int>& out, double tolerance, const Qx3DPoint& position) const;

    // Removes every point in the cube position ± tolerance; true when any was
    // removed. The box and extents are not shrunk.
    bool removePointsNear(const Qx3DPoint& position, double tolerance);

    int getCount() const { return static_cast<int>(points_.size()); }
    // Box as maximum x, y, z then minimum x, y, z.
    void getBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                   double& minZ) const;
    // max - min per axis; -emptyBoxValue while empty.
    double getExtent(int axis) const { return extent_[axis]; }

private:
    struct Record;
    using Order = std::multimap<double, Record*, QxNanLastLess>;

    struct Record {
        Qx3DPoint position;
        int vertexIndex;
        Order::iterator in[3];
        std::list<Record>::iterator self;
    };

    // Calls visit(record) for every point in the cube, walking the order of the
    // axis with the largest extent.
    template <typename Visit> void scanCube(const Qx3DPoint& p, double t, Visit visit) const;

    double max_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min_[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    double extent_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    std::list<Record> points_;
    Order order_[3];
};
