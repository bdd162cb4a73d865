// Construction of the Loop surface (creases, masks, fit, elements and the
// first grids), its factories and its triangulation.
#include "subdivision/QxLoopSurface.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivFitSolve.h"

#include <memory>
#include <utility>

// Turns a triangle mesh figure into a Loop subdivision surface and reads that surface back as
// plain triangles. The analysis copies vertices and corners, builds a temporary control mesh and
// takes from it the creases, cusps and limit masks. The constructor then either uses the mesh
// vertices as control points or solves for control points from the masks, and passes them to
// build, which links the surface's own elements and gives each face its first grid. Creases, cusps
// and triangles are matched to those elements by position alone, so both meshes must list them in
// the same order.
QxLoopSurface::ControlAnalysis QxLoopSurface::analyseControlMesh(
    const QxTriangleMeshFigure& figure) {
    ControlAnalysis out;
    const QxTriangleMesh* mesh = figure.getMesh();
    if (!mesh) {
        out.valid = true; // no shape: an empty surface
        return out;
    }
    const int vertexCount = mesh->getVertexCount();
    out.positions.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        mesh->getVertex(out.positions[static_cast<std::size_t>(i)], i);
    std::vector<std::int32_t> c0, c1, c2;
    mesh->getFaceCorners(c0, c1, c2);
    std::vector<std::vector<std::int32_t>> corners;
    corners.reserve(c0.size());
    out.triangles.reserve(c0.size());
    for (std::size_t i = 0; i < c0.size(); ++i) {
        // Every corner index is checked here because build later indexes the control points with
        // these values without a test of its own.
        for (std::int32_t c : {c0[i], c1[i], c2[i]})
            if (c < 0 || c >= vertexCount)
                return out; // not valid: an empty surface
        out.triangles.push_back({c0[i], c1[i], c2[i]});
        corners.push_back({c0[i], c1[i], c2[i]});
    }
    const std::vector<std::int32_t> counts(corners.size(), 3);

    QxSDivMesh control(0);
    if (!control.build(out.positions, corners, counts, {}, {}))
        return out;
    // An edge of exactly the smoothing angle is a crease.
    const double angle = figure.smoothShading
                             ? double(figure.smoothingAngle) * 0.0174532925199433 - 1e-06
                             : 0.01;
    // With smoothing on, an angle of 30 gives about 0.523599 − 0.000001 radians; with it off, the
    // fixed 0.01 is about 0.57 degrees. This call has to come before the crease and cusp flags are
    // copied out below.
    markLoopCreases(control, angle);
    // One flag per edge in list order. An edge without a twin, on the mesh's border, counts as a
    // crease whatever its angle.
    out.creases.reserve(static_cast<std::size_t>(control.edgeCount));
    for (QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
        out.creases.push_back(QxSDivMesh::sdivEdge(e)->crease || !e->twin);
    out.cusps.reserve(static_cast<std::size_t>(control.vertexCount));
    for (QxMeshVertex* v = control.firstVertex; v; v = v->next)
        out.cusps.push_back(QxSDivMesh::sdivVertex(v)->cusp);
    computeLoopLimitMasks(control, out.masks);
    out.valid = true;
    return out;
}

// Only the figure's address is kept, not a copy. When the analysis is not valid the surface stays
// without elements.
QxLoopSurface::QxLoopSurface(const QxTriangleMeshFigure& figure) : sourceFigure_(&figure) {
    const ControlAnalysis control = analyseControlMesh(figure);
    if (!control.valid)
        return;
    std::vector<Qx3DPoint> points = control.positions;
    const int n = static_cast<int>(points.size());
    // With roundInward the mesh vertices themselves serve as control points. Otherwise they are
    // the right-hand sides of a linear system, solved separately for x, y and z with the same
    // matrix.
    if (!figure.roundInward && n > 0) {
        // The control points whose limit positions are the mesh vertices:
        // row i of the matrix is the mask of vertex i.
        std::size_t entries = 0;
        for (const auto& mask : control.masks)
            entries += mask.size();
        QxCompressedMatrix masks;
        masks.reset(n, n, entries);
        for (int i = 0; i < n; ++i) {
            masks.startRow();
            for (const QxLoopMaskEntry& entry : control.masks[static_cast<std::size_t>(i)])
                masks.add(entry.vertex, entry.weight);
        }
        masks.finish();
        std::array<std::vector<double>, 3> rightSides;
        for (auto& side : rightSides)
            side.reserve(points.size());
        for (const Qx3DPoint& p : points) {
            rightSides[0].push_back(p.x);
            rightSides[1].push_back(p.y);
            rightSides[2].push_back(p.z);
        }
        // Starting from a copy gives each coordinate its n values before the solve, and the loop
        // below reads all n.
        std::array<std::vector<double>, 3> results = rightSides;
        solveFitCoordinates(masks, rightSides, results);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i] = {results[0][i], results[1][i], results[2][i]};
    }
    build(control, points);
}

QxLoopSurface::~QxLoopSurface() {
    QxLoopSurface::clear();
}

// The three factories decide the concrete element types. The static casts in numberElements rely
// on them, so a type changed here must be changed there too.
QxMeshVertex* QxLoopSurface::newVertex() {
    return new QxLoopSurfaceVertex();
}

QxMeshEdge* QxLoopSurface::newEdge() {
    return new QxLoopSurfaceEdge();
}

QxMeshFace* QxLoopSurface::newFace() {
    return new QxLoopSurfaceFace();
}

// The vectors hold plain pointers to the elements on the base class's lists, so they are emptied
// along with those lists.
void QxLoopSurface::clear() {
    faces_.clear();
    edges_.clear();
    vertices_.clear();
    edgeSides_.clear();
    QxMeshTopology::clear();
}

void QxLoopSurface::build(const ControlAnalysis& control, const std::vector<Qx3DPoint>& points) {
    std::vector<QxMeshVertex*> vertices;
    vertices.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        vertices.push_back(newVertex());
    std::vector<QxMeshFace*> faces;
    std::vector<std::vector<std::int32_t>> corners;
    faces.reserve(control.triangles.size());
    corners.reserve(control.triangles.size());
    for (const auto& t : control.triangles) {
        faces.push_back(newFace());
        corners.push_back({t[0], t[1], t[2]});
    }
    const std::vector<std::int32_t> counts(corners.size(), 3);
    // The corner indices were checked and the control mesh was built from
    // the same lists, so every face is appended and linked.
    if (!buildMeshTopology(*this, vertices, corners, counts, faces)) {
        for (QxMeshVertex* v : vertices)
            delete v;
        clear();
        return;
    }
    numberElements();
    // The flags are copied by index, so a differing count would read past an end or leave elements
    // unset; the surface is emptied instead.
    if (control.creases.size() != edges_.size() || control.cusps.size() != vertices_.size()) {
        clear();
        return;
    }
    for (std::size_t k = 0; k < edges_.size(); ++k)
        edges_[k]->crease = control.creases[k];
    for (std::size_t k = 0; k < vertices_.size(); ++k)
        vertices_[k]->cusp = control.cusps[k];
    // A grid is a triangle of points with r + 1 points in row r. Size 2 therefore means 1 + 2 = 3
    // points, and point k is simply the face's corner k.
    gridSize_ = 2;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        QxLoopSurfaceFace* face = faces_[i];
        const auto& t = control.triangles[i];
        for (int axis = 0; axis < 3; ++axis) {
            std::vector<float>& g = face->grid[static_cast<std::size_t>(axis)];
            g.resize(3);
            for (int k = 0; k < 3; ++k) {
                const Qx3DPoint& p = points[static_cast<std::size_t>(t[static_cast<std::size_t>(k)])];
                g[static_cast<std::size_t>(k)] =
                    static_cast<float>(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
            }
        }
    }
}

// Numbers each element with its index in its vector, so the vectors and numbers hold only until
// the topology changes.
void QxLoopSurface::numberElements() {
    faces_.clear();
    edges_.clear();
    vertices_.clear();
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        QxLoopSurfaceFace* face = loopFace(f);
        face->number = static_cast<std::int32_t>(faces_.size());
        faces_.push_back(face);
    }
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(edges_.size());
        edges_.push_back(static_cast<QxLoopSurfaceEdge*>(e));
    }
    for (QxMeshVertex* v = firstVertex; v; v = v->next) {
        auto* vertex = static_cast<QxLoopSurfaceVertex*>(v);
        vertex->number = static_cast<std::int32_t>(vertices_.size());
        vertices_.push_back(vertex);
    }
    // Records each edge's place in its face's loop, counted from face->edge: edges marked 7, 2 and
    // 9 get sides 0, 1 and 2. The marks set above are the index, so this must come after them.
    edgeSides_.assign(edges_.size(), 0);
    for (QxLoopSurfaceFace* face : faces_) {
        QxMeshEdge* e = face->edge;
        for (std::uint8_t side = 0; side < 3; ++side, e = e->next)
            edgeSides_[static_cast<std::size_t>(e->mark)] = side;
    }
}

// Appends to out without emptying it. A face gives (n − 1)² triangles: for n = 3, three upright
// and one inverted.
void QxLoopSurface::getTriangles(std::vector<Qx3DTriangle>& out) const {
    const int n = gridSize_;
    const auto point = [](const QxLoopSurfaceFace& f, int r, int c) {
        const std::size_t i = gridIndex(r, c);
        return Qx3DPoint(double(f.grid[0][i]), double(f.grid[1][i]), double(f.grid[2][i]));
    };
    for (const QxLoopSurfaceFace* f : faces_) {
        // A face whose grid does not have the current size is left out, as the indices below would
        // not fit it.
        if (f->grid[0].size() != gridPoints(n))
            continue;
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j)
                out.emplace_back(point(*f, i - 1, j), point(*f, i, j), point(*f, i, j + 1));
            // The inverted triangles between the upright ones, with corners ordered to wind the
            // same way. Row 1 has none, so k starts at 1.
            for (int k = 1; k < i; ++k)
                out.emplace_back(point(*f, i - 1, k), point(*f, i - 1, k - 1), point(*f, i, k));
        }
    }
}

// The result is true even when the constructor left the surface empty.
bool fitLoopSurfaceToMesh(const QxTriangleMeshFigure& figure,
                          std::vector<Qx3DTriangle>& triangles) {
    QxLoopSurface surface(figure);
    surface.refine();
    surface.getTriangles(triangles);
    return true;
}
