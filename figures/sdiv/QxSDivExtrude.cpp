/*
 * Extrudes a region of faces: its border is split, walls are built along it, and each vertex that
 * is to move is reported in three parallel lists of vertex number, direction and weight. Region
 * vertices get weight 1, wall ring vertices a share of it. Ring vertices are numbered before they
 * join the vertex list, so they must be appended in the order in which they were numbered.
 */
#include "figures/sdiv/QxSDivBorderWalls.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_map>

void QxSDivSurfaceMesh::extrudeFaces(const std::vector<std::int32_t>& region,
                                     std::vector<int>& vertexIndices,
                                     std::vector<Qx3DVector>& directions,
                                     std::vector<double>& weights, unsigned divisions) {
    // Testing for 2 first keeps the unsigned subtraction from wrapping at 0. Four divisions give 3
    // rings, weighted 0.75, 0.5 and 0.25.
    const std::size_t ringSize = divisions >= 2 ? divisions - 1 : 0;
    QxSDivBorderWalls walls(*this, ringSize);
    std::unordered_set<const QxMeshVertex*> moving;
    splitRegionBorder(*this, walls, region, moving);
    std::vector<QxMeshFace*> wallFaces;
    walls.buildWalls(divisions, true, wallFaces);
    attachLooseVertices(*this);

    // The ring vertices are not in the list yet, so these numbers are final.
    std::unordered_map<const QxMeshVertex*, std::size_t> entryOf;
    int index = 0;
    for (QxMeshVertex* v = firstVertex; v; v = v->next, ++index) {
        if (moving.count(v) == 0) {
            continue;
        }
        entryOf.emplace(v, directions.size());
        vertexIndices.push_back(index);
        directions.push_back(unitDirection(ringNormalSum(v)));
        weights.push_back(1.0);
    }
    for (const QxSDivBorderRecord& r : walls.borders) {
        // Taken by value, because the push_back below may reallocate the list. The border edge's
        // origin must be a moving vertex, or at() throws.
        const Qx3DVector direction = directions[entryOf.at(r.edge->origin)];
        for (std::size_t i = 0; i < r.ring.size(); ++i) {
            vertexIndices.push_back(index++);
            directions.push_back(direction);
            weights.push_back(1.0 - static_cast<double>(i + 1) / static_cast<double>(divisions));
        }
    }
    walls.appendRingVertices();
    rebuildArrays();
}
