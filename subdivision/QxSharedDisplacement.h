#pragma once
// The crack-free displacement of refined grids whose faces share the points
// along their sides and at their corners: the Loop surface's triangular
// grids and the subdivision cache's square grids. Each face displaces its own
// grid, so shared points would drift apart where the faces disagree about
// the normal or the texture. This construction
//   1. gives every shared point one direction that all its faces use, mitred
//      at creases so that each face moves by the same offset along its own
//      normal (at a right-angled crease the direction is nA + nB);
//   2. turns those directions into per-side corrections that the grid kinds
//      blend smoothly into their interiors (smootherstep S);
//   3. averages the displacements that the faces compute for a shared point.
// The grid kinds differ only in filling the side normals and tangents, in
// the interior interpolation and texture coordinates, and in applying the
// offsets to their grids.
//
// Work data lives in side vectors indexed by the half-edges' `mark` (their
// list position) and the vertices' `number`.

#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/Qx3DPoint.h"
#include "subdivision/QxPointDisplacementCall.h"
#include "subdivision/QxSDivSurfaceCache.h"

#include <cstddef>
#include <vector>

// The half-edges (mark = list position, twins and next set) and vertices
// (number = list position) of a grid surface with n points per side.
struct QxDisplacementTopology {
    int n = 0;
    const std::vector<QxSDivEdge*>* edges = nullptr;
    const std::vector<QxSDivCacheVertex*>* vertices = nullptr;
};

class QxSharedDisplacement {
public:
    explicit QxSharedDisplacement(const QxDisplacementTopology& topology);

    // Per half-edge: the face's unit normals at its side points, from its
    // origin to its end (filled by the grid kind), then the offsets.
    Qx3DPoint* normals(std::size_t edge) { return &normal_[edge * n_]; }
    Qx3DPoint* offsets(std::size_t edge) { return &normal_[edge * n_]; }
    // Per half-edge: point 1 - point 0 and point n-2 - point n-1 along it.
    Qx3DPoint& startTangent(std::size_t edge) { return startTangent_[edge]; }
    Qx3DPoint& endTangent(std::size_t edge) { return endTangent_[edge]; }
    // Per half-edge after prepare(): the correction that turns the face's
    // normal at each side point into the shared direction.
    const Qx3DPoint* corrections(std::size_t edge) const { return &direction_[edge * n_]; }
    const Qx3DPoint& vertexDirection(std::size_t vertex) const { return vertexDirection_[vertex]; }
    const Qx3DPoint& vertexOffset(std::size_t vertex) const { return vertexOffset_[vertex]; }

    // After the normals and tangents are filled: the shared directions of
    // side points and vertices, the corrections, and zero offsets.
    void prepare();
    // After every face wrote the offsets of its side points 0 .. n-2: every
    // vertex takes the mean of its faces' own corner offsets, each side's end
    // takes the next side's start, and the two halves of an edge take their
    // mean.
    void shareOffsets();

private:
    void computeSideDirections();
    void computeVertexDirections();
    void blendSideDirections();

    QxDisplacementTopology topology_;
    std::size_t n_;
    std::vector<Qx3DPoint> normal_;
    std::vector<Qx3DPoint> direction_;
    std::vector<Qx3DPoint> startTangent_;
    std::vector<Qx3DPoint> endTangent_;
    std::vector<Qx3DPoint> vertexDirection_;
    std::vector<Qx3DPoint> vertexOffset_;
};

// 6x^5 - 15x^4 + 10x^3.
double displacementSmootherstep(double x);

// The shared direction of two unit normals: the point M with M . nA =
// M . nB = 1 in their plane (nA + nB at a right angle); their mean when they
// are parallel; the other one when one is zero.
Qx3DPoint mitreDirection(const Qx3DPoint& nA, const Qx3DPoint& nB);
