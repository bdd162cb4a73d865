#pragma once
// The picking structure of a triangle-mesh figure: box hierarchies over its
// faces (eight-wide, QxMeshPickFaceTree, with the corners copied flat) and
// (built on the first wire-frame pick) its edges, built in parallel for
// large meshes; the edges' ends are copied in leaf order. Kept on the figure and
// rebuilt when the figure's revision or the mesh's counts or box no longer
// match; a rebuild reuses the arrays of the structure it replaces when nothing
// else holds that one, and after an edit that kept the counts it refits the
// trees' boxes instead of building them. Queries give
// exactly the answers of a scan over every face or edge in list order (the
// same tests; the earlier face or edge wins a tie). Qt-free. Picking keeps
// these trees rather than the render's triangle hierarchy because the first
// pick after an edit waits for the build, and theirs is several times quicker
// to build and refit at a million faces.

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "view/QxBoxHierarchy.h"
#include "view/QxMeshPickHierarchyFaceTree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QxPickToleranceProbe;

class QxMeshPickHierarchy : public QxTriangleMeshDerivedCache {
public:
    // The figure's structure, built or rebuilt as needed; null without a mesh.
    static std::shared_ptr<const QxMeshPickHierarchy> of(QxTriangleMeshFigure& figure);
    // The same, as the figure holds it: valid while the figure keeps its mesh
    // and cache, as during one pick. A cached pick takes no share of the
    // owner (whose count is atomic, a tenth of a pick's time).
    // mesh is the figure's mesh, which the caller has already read.
    static const QxMeshPickHierarchy* heldBy(QxTriangleMeshFigure& figure,
                                             const QxTriangleMesh& mesh);

    // The face nearest to the ray start whose triangle the ray's line meets in
    // front of the start (within 9999999999); face index and point.
    bool nearestFace(const Qx3DSegment& ray, int& face, Qx3DPoint& point) const;
    // The corners of a face nearestFace gives, as copied from the mesh: x, y,
    // z of corner 0, then 1, then 2 (the mesh's records are not read again).
    const double* faceCorners(int face) const { return faceTree.corners(face); }
    // The edge nearest to the ray within the probe's tolerance; edge index,
    // point on the edge and its parameter.
    bool nearestEdge(const Qx3DSegment& ray, const QxPickToleranceProbe& probe, int& edge,
                     Qx3DPoint& point, double& s) const;

    // The selection-buffer test without GL: whether a triangle (edgesOnly: a
    // triangle's edge) has a piece inside the clip volume -w <= x, y, z <= w
    // of the column-major matrix clip and, when plane is given, in the half
    // space plane . (x, y, z, 1) >= 0. minDepth is the smallest z / w of the
    // pieces. Triangles are taken whichever way they face.
    bool meetsClipVolume(const double clip[16], const double* plane, bool edgesOnly,
                         double& minDepth) const;

    // Whether it still describes the figure's mesh.
    bool matches(const QxTriangleMeshFigure& figure) const;

private:
    struct Signature {
        const QxTriangleMesh* mesh = nullptr;
        std::uint64_t revision = 0;
        std::size_t faces = 0;
        std::size_t edges = 0;
        std::size_t vertices = 0;
        std::array<double, 6> box{};
        bool operator==(const Signature&) const = default;
    };
    static Signature signatureOf(const QxTriangleMeshFigure& figure);
    // matches for a figure whose mesh, current, is known.
    bool matchesMesh(const QxTriangleMeshFigure& figure, const QxTriangleMesh& current) const;
    // refit: the face tree holds this mesh's faces before an edit that kept
    // their count; its boxes are recomputed when that serves.
    void buildFaces(const QxTriangleMesh& mesh, bool refit);
    void buildEdges() const;

    Signature signature;
    const QxTriangleMesh* mesh = nullptr;
    double grow = 0.0;
    QxMeshPickFaceTree faceTree;

    mutable std::once_flag edgesBuilt;
    // The edge tree holds this mesh's edges before an edit that kept their
    // count (or is empty): it may be refitted.
    bool refitEdges = false;
    mutable QxBoxHierarchy edgeTree;
    mutable QxUninitialisedVector<double> edgeEnds; // six per edge, leaf order
};
