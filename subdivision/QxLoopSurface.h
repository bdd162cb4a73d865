#pragma once
// The Loop surface of a triangle-mesh figure: the figure's triangles as a
// half-edge control mesh (crease flags on half-edges, cusp flags on vertices,
// the same records as the subdivision cache) whose faces each carry a
// triangular float grid of N points per edge. Construction fits the control
// points so that the limit surface passes through the mesh vertices (unless
// the figure rounds inward); each refine step replaces every grid by the Loop
// subdivision of it (N -> 2N - 1). A short-lived work object of the renderer
// and the fitting command, never stored in the document.
//
// Grid layout: point (r, c), 0 <= c <= r <= N - 1, at index r (r + 1) / 2 + c.
// Corners 0, 1, 2 of a face (origins of face->edge, its next and its prev)
// lie at (0, 0), (N-1, 0), (N-1, N-1); face edge 0 runs down column 0, edge 1
// along the last row, edge 2 up the diagonal. In the face's parameters point
// (r, c) stands for corner0 (N-1-r)/(N-1) + corner1 (r-c)/(N-1) +
// corner2 c/(N-1). Faces sharing an edge hold bit-identical points along it,
// and all faces around a vertex the same corner point.
//
// Work data of the steps lives in side vectors indexed by element number
// (faces_, edges_, vertices_), never on the records' scratch or mark words;
// an edge's `mark` holds its list position, a vertex's `number` likewise.

#include "figures/sdiv/QxLoopMasks.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxMeshTopology.h"
#include "subdivision/QxLoopSurfacePatch.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSharedDisplacement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QxTriangleMeshFigure;

// Vertex and edge records are shared with the subdivision cache.
using QxLoopSurfaceVertex = QxSDivCacheVertex;
using QxLoopSurfaceEdge = QxSDivEdge;

struct QxLoopSurfaceFace : QxMeshFace {
    // x, y and z of the grid points, N (N + 1) / 2 floats each; empty once the
    // face became a render patch.
    std::array<std::vector<float>, 3> grid;
    std::int32_t number = 0; // position in the face list (= source triangle)
};

class QxLoopSurface : public QxMeshTopology {
public:
    // An empty surface (no figure).
    QxLoopSurface() = default;
    // Builds the surface of the figure's mesh (read only; it must outlive the
    // surface): creases by the figure's smoothing angle (0.01 rad when flat
    // shaded), limit masks, and unless `roundInward` the fit of the control
    // points. A mesh the topology cannot take gives an empty surface.
    explicit QxLoopSurface(const QxTriangleMeshFigure& figure);
    ~QxLoopSurface() override;

    QxMeshVertex* newVertex() override;
    QxMeshEdge* newEdge() override;
    QxMeshFace* newFace() override;
    void clear() override;

    // One Loop subdivision step of every grid; nothing without faces.
    void refine();
    // Appends one patch per face in face order, with the grid points and the
    // smooth normals (averaged across smooth edges and within the smooth fans
    // around vertices), and frees the grids. False, stopping there, at a face
    // whose grids are gone already (so a second call appends nothing).
    bool makePatches(std::vector<std::unique_ptr<QxLoopSurfacePatch>>& out);
    // Per face, per grid point, the summed sub-triangle normals of the smooth
    // neighbourhood (unnormalised): shared points of a smooth edge or fan
    // hold the same sum in every face. The grids must be present.
    using NormalSums = std::vector<std::array<std::vector<float>, 3>>;
    void computeNormalSums(NormalSums& sums) const;

    // Displaces the refined grids in place, before makePatches: by each
    // control triangle's bump texture when it is marked for displacement
    // (amplitude strength x 0.05 x the largest extent of the figure's box)
    // and by `call` at every point that a face displaces, with the control
    // triangle's material. Shared points stay together (see
    // QxSharedDisplacement). Running it twice displaces twice.
    void applyDisplacement(QxPointDisplacementCall call);

    // Appends (N - 1)^2 triangles per face, face by face, each oriented like
    // its control triangle. The surface is unchanged.
    void getTriangles(std::vector<Qx3DTriangle>& out) const;

    const QxTriangleMeshFigure* sourceFigure() const { return sourceFigure_; }
    int gridSize() const { return gridSize_; }
    const std::vector<QxLoopSurfaceFace*>& faces() const { return faces_; }
    const std::vector<QxLoopSurfaceEdge*>& edges() const { return edges_; }
    const std::vector<QxLoopSurfaceVertex*>& vertices() const { return vertices_; }
    // Which edge of its face (0, 1, 2) the half-edge of list position e is.
    int faceSide(std::size_t e) const { return edgeSides_[e]; }

    static constexpr std::size_t gridIndex(int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 +
               static_cast<std::size_t>(c);
    }
    static constexpr std::size_t gridPoints(int n) { return gridIndex(n, 0); }
    // Row and column of point k (0..N-1) along face side s, from its start.
    struct GridPlace {
        int r = 0;
        int c = 0;
    };
    static constexpr GridPlace sidePlace(int n, int side, int k) {
        switch (side) {
        case 0:
            return {k, 0};
        case 1:
            return {n - 1, k};
        default:
            return {n - 1 - k, n - 1 - k};
        }
    }

    // The temporary subdivision mesh the construction reads creases and
    // masks from, exposed for tests: its flags and masks as computed for the
    // figure (half-edge crease includes "no twin").
    struct ControlAnalysis {
        std::vector<Qx3DPoint> positions;
        std::vector<std::array<std::int32_t, 3>> triangles;
        std::vector<bool> creases; // per half-edge, list order
        std::vector<bool> cusps;   // per vertex
        std::vector<std::vector<QxLoopMaskEntry>> masks;
        bool valid = false;
    };
    static ControlAnalysis analyseControlMesh(const QxTriangleMeshFigure& figure);

private:
    struct RefineWork;

    static QxLoopSurfaceFace* loopFace(QxMeshFace* f) { return static_cast<QxLoopSurfaceFace*>(f); }
    static const QxLoopSurfaceFace* loopFace(const QxMeshFace* f) {
        return static_cast<const QxLoopSurfaceFace*>(f);
    }

    void build(const ControlAnalysis& control, const std::vector<Qx3DPoint>& points);
    void numberElements();

    void computeEdgeRows(RefineWork& w) const;
    void computeVertexPoints(RefineWork& w) const;
    void assembleGrids(RefineWork& w);

    const QxTriangleMeshFigure* sourceFigure_ = nullptr;
    int gridSize_ = 2;
    std::vector<QxLoopSurfaceFace*> faces_;
    std::vector<QxLoopSurfaceEdge*> edges_;
    std::vector<QxLoopSurfaceVertex*> vertices_;
    std::vector<std::uint8_t> edgeSides_;
};

// The fitting command's surface: the figure's Loop surface refined once and
// cut into triangles (appended to `triangles`). True, also for an empty mesh.
bool fitLoopSurfaceToMesh(const QxTriangleMeshFigure& figure, std::vector<Qx3DTriangle>& triangles);
