#pragma once
// Work data shared by the bevel, the extrusion and the thickness of a
// subdivision control mesh: the border edges of a region, the new top vertex
// of each, and the rings of wall quads that join the moved border to the old
// one. Only these operations include it.

#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One border edge of the region.
struct QxSDivBorderRecord {
    QxMeshEdge* edge = nullptr;
    std::size_t prevBorder = 0; // positions in the border list
    std::size_t nextBorder = 0;
    bool hasPrev = false;
    bool hasNext = false;
    // Where the wall's bottom starts (the vertex the edge started at before
    // the split) and the edge the bottom quad pairs with (may be null).
    QxMeshVertex* oldVertex = nullptr;
    QxMeshEdge* outerTwin = nullptr;
    // New vertices between top and bottom, top first; owned here until
    // appendRingVertices hands them to the mesh.
    std::vector<std::unique_ptr<QxMeshVertex>> ring;
};

class QxSDivBorderWalls {
public:
    // Every edge's mark is cleared; a border edge's mark then names its record.
    QxSDivBorderWalls(QxSDivSurfaceMesh& mesh, std::size_t ringSize);
    QxSDivBorderWalls(const QxSDivBorderWalls&) = delete;
    QxSDivBorderWalls& operator=(const QxSDivBorderWalls&) = delete;
    // Clears the marks again and frees ring vertices never handed over.
    ~QxSDivBorderWalls();

    // A record for e with a ring of ringSize vertices at e's origin.
    QxSDivBorderRecord& addBorder(QxMeshEdge* e);
    QxSDivBorderRecord* recordOf(const QxMeshEdge* e);

    // Links every record to the border edges before and after it, walking
    // around the shared vertex through the non-border edges.
    void linkBorders();

    // Under every border edge h (top T0 = h's origin, T1 = its end) `levels`
    // quads (ringSize + 1 when there are rings) down to (oldVertex, next
    // record's oldVertex). The top quad pairs with h, the bottom quad with
    // outerTwin, neighbouring rings and neighbouring columns with each other.
    // With copyCreases the quads' edges along h and outerTwin take their
    // creases; both halves of a column under a cusp top are creases. With no
    // level nothing is made and h is parted from its outer twin, so the
    // region still comes off. Appends the new faces to the mesh and to
    // `wallFaces`.
    void buildWalls(unsigned levels, bool copyCreases, std::vector<QxMeshFace*>& wallFaces);

    // Hands every ring vertex to the mesh, border by border, top first.
    void appendRingVertices();

    std::vector<QxSDivBorderRecord> borders;

private:
    QxSDivSurfaceMesh& mesh_;
    std::size_t ringSize_;
};

// Steps of the bevel that the extrusion shares: marks the region, records
// its border, detaches the vertices that stay with the rest and gives every
// border edge its own top vertex. `moving` receives the region-interior
// vertices and the new top vertices (the vertices whose normals are needed).
// Returns the region's faces.
std::unordered_set<const QxMeshFace*>
splitRegionBorder(QxSDivSurfaceMesh& mesh, QxSDivBorderWalls& walls,
                  const std::vector<std::int32_t>& region,
                  std::unordered_set<const QxMeshVertex*>& moving);

// The sum of (P[j-1] - V) x (P[j] - V) over the ends P of v's outgoing ring
// edges, closed back to the first; unnormalised.
Qx3DPoint ringNormalSum(QxMeshVertex* v);

// Gives every vertex without an edge the first edge of the list leaving it.
void attachLooseVertices(QxSDivSurfaceMesh& mesh);

// The normal as a unit push direction; zero below length 1e-12.
Qx3DVector unitDirection(const Qx3DPoint& p);
