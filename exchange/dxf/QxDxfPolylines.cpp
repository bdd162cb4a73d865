#include "exchange/dxf/QxDxfPolylines.h"

#include "document/QxFileReaderTable.h"
#include "document/QxIndexedMeshBuild.h"
#include "exchange/dxf/QxDxfBulges.h"
#include "exchange/dxf/QxDxfEntityState.h"
#include "exchange/dxf/QxDxfSimpleEntities.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsSurface.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

constexpr double dxfPolylineDegree = 0.0174532925199433;

// The vertices of one polyline with one bulge each, and how to build it.
struct QxDxfPolylinePath {
    std::vector<Qx3DPoint> vertices;
    std::map<std::size_t, double> bulges; // a later record for an index wins
    bool closed = false;
    bool anyBulgeRead = false;

    double bulgeAt(std::size_t i) const {
        const auto found = bulges.find(i);
        return found == bulges.end() ? 0.0 : found->second;
    }
};

void addDxfSegment(QxPointListShape& list, const Qx3DPoint& a, const Qx3DPoint& b) {
    const std::uint8_t flag = 0;
    list.addSegment(Qx3DSegment(a, b), &flag);
}

// Arc or line mode of Part's rules shared by both polylines. `lightweight`:
// every point lies at the elevation (z of the vertices) and arcs too;
// otherwise arcs lie at z 0 and line-mode points take the z of the segment's
// first vertex.
void buildDxfPolyline(QxDxfEntityState& e, QxDxfPolylinePath& path, bool arcMode,
                      bool lightweight, QxDxfFigureList& out) {
    if (path.vertices.empty())
        return;
    if (path.closed)
        path.vertices.push_back(path.vertices.front());
    const std::size_t segments = path.vertices.size() - 1;
    auto list = std::make_unique<QxPointListShape>();
    if (arcMode) {
        for (std::size_t i = 0; i < segments; ++i) {
            const Qx3DPoint& a = path.vertices[i];
            const Qx3DPoint& b = path.vertices[i + 1];
            QxDxfBulgeArc arc;
            if (path.bulgeAt(i) != 0.0 && bulgeToArc(a, b, path.bulgeAt(i), arc)) {
                if (lightweight)
                    arc.centre.z = a.z;
                auto figure = std::make_unique<QxArcFigure>();
                makeDxfArcShape(e.extruded ? e.ocs : QxDxfOcsMatrix(), arc.start, *figure,
                                arc.centre, arc.end, arc.radius);
                figure->setMaterial(e.material);
                e.state.addFigure(out, std::move(figure), e.group);
                continue;
            }
            addDxfSegment(*list, e.toWorld(a), e.toWorld(b));
        }
        if (list->getSegmentCount() > 0)
            e.state.addFigure(out, std::make_unique<QxPolylineFigure>(*list, e.material), e.group);
        return;
    }
    const double step = e.state.context.options.dxf.inputArcSegmentationAngle * dxfPolylineDegree;
    std::vector<Qx3DPoint> points;
    std::vector<Qx3DPoint> arcPoints;
    points.push_back(path.vertices.front());
    for (std::size_t i = 0; i < segments; ++i) {
        const Qx3DPoint& a = path.vertices[i];
        const Qx3DPoint& b = path.vertices[i + 1];
        if (path.bulgeAt(i) == 0.0) {
            points.push_back(b);
            continue;
        }
        bulgeToPoints(a, b, path.bulgeAt(i), step, arcPoints);
        // The arc's first point is the previous vertex: the rest follow it.
        for (std::size_t k = 1; k < arcPoints.size(); ++k)
            points.emplace_back(arcPoints[k].x, arcPoints[k].y, a.z);
    }
    for (std::size_t k = 1; k < points.size(); ++k)
        addDxfSegment(*list, e.toWorld(points[k - 1]), e.toWorld(points[k]));
    e.state.addFigure(out, std::make_unique<QxPolylineFigure>(*list, e.material), e.group);
}

// Polygon mesh of M rows by N columns (flags 1 / 32: closed in M / N).
void buildDxfPolygonMesh(QxDxfEntityState& e, const std::vector<Qx3DPoint>& v, int m, int n,
                         int flags, QxDxfFigureList& out) {
    // M and N come from the file: both at least 1 and their product, taken
    // in 64 bits, the vertex count.
    if (m < 1 || n < 1 || std::int64_t{m} * n != static_cast<std::int64_t>(v.size()))
        return;
    const bool closedM = (flags & 1) != 0;
    const bool closedN = (flags & 32) != 0;
    const int rows = closedM ? m : m - 1;
    const int columns = closedN ? n : n - 1;
    const auto at = [&](int r, int c) -> const Qx3DPoint& {
        return v[static_cast<std::size_t>(r % m) * static_cast<std::size_t>(n) +
                 static_cast<std::size_t>(c % n)];
    };
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            mesh->addTriangle(Qx3DTriangle(at(r + 1, c), at(r, c + 1), at(r, c)), 1e-5);
            mesh->addTriangle(Qx3DTriangle(at(r + 1, c), at(r + 1, c + 1), at(r, c + 1)), 1e-5);
        }
    mesh->buildTopology();
    e.addMeshFigure(out, std::move(mesh));
}

// One face record of a polyface mesh: 71 … 74, 1-based point numbers whose
// sign marks an invisible edge; 0 ends the face.
using QxDxfPolyfaceFace = std::array<int, 4>;

// Polyface mesh (flag 64): the point vertices and the face records. A face
// of three corners is one triangle, one of four two; a face with fewer than
// three corners, or corners outside the points, makes nothing.
void buildDxfPolyfaceMesh(QxDxfEntityState& e, const std::vector<Qx3DPoint>& points,
                          const std::vector<QxDxfPolyfaceFace>& faces, QxDxfFigureList& out) {
    std::vector<std::int32_t> c0, c1, c2;
    for (const QxDxfPolyfaceFace& face : faces) {
        std::array<std::int32_t, 4> corners{};
        std::size_t count = 0;
        for (const int index : face) {
            if (index == 0)
                break;
            const std::int64_t number = std::llabs(static_cast<long long>(index));
            corners[count++] = number <= static_cast<std::int64_t>(points.size())
                                   ? static_cast<std::int32_t>(number - 1)
                                   : -1;
        }
        if (count < 3)
            continue;
        c0.push_back(corners[0]);
        c1.push_back(corners[1]);
        c2.push_back(corners[2]);
        if (count == 4) {
            c0.push_back(corners[0]);
            c1.push_back(corners[2]);
            c2.push_back(corners[3]);
        }
    }
    if (c0.empty())
        return;
    auto mesh = std::make_unique<QxTriangleMesh>();
    buildIndexedTriangleMesh(*mesh, points, c0, c1, c2);
    if (mesh->getFaceCount() == 0)
        return;
    mesh->updateBoundingBox();
    e.addMeshFigure(out, std::move(mesh));
}

std::vector<double> dxfBezierKnots(int count) {
    const int last = count <= 4 ? 1 : (count - 5) / 3 + 2;
    std::vector<double> knots(4, 0.0);
    for (int value = 1; value < last; ++value)
        knots.insert(knots.end(), 3, static_cast<double>(value));
    knots.insert(knots.end(), 4, static_cast<double>(last));
    return knots;
}

void buildDxfBezierSurface(QxDxfEntityState& e, const std::vector<Qx3DPoint>& v, int m, int n,
                           QxDxfFigureList& out) {
    if (m < 1 || n < 1 || std::int64_t{m} * n != static_cast<std::int64_t>(v.size()))
        return;
    std::vector<Qx4DPoint> grid;
    grid.reserve(v.size());
    for (const Qx3DPoint& p : v) {
        const Qx3DPoint w = e.toWorld(p);
        grid.emplace_back(w.x, w.y, w.z, 1.0);
    }
    // Point (c, r) of the surface is vertex r · N + c: u runs along N.
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(dxfBezierKnots(n), dxfBezierKnots(m), n, m, std::move(grid), 3, 3, false,
                       false, false, 0.0, false))
        return;
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setShape(surface.release());
    figure->setMaterial(e.material);
    e.state.addFigure(out, std::move(figure), e.group);
}

} // namespace

bool readDxfLwPolyline(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    std::vector<double> xs, ys;
    double elevation = 0.0;
    QxDxfPolylinePath path;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210))
            continue;
        const double value = parseDxfDouble(pair.value);
        switch (pair.code) {
        case 10: xs.push_back(value); break;
        case 20: ys.push_back(value); break;
        case 38: elevation = value; break;
        case 42:
            path.anyBulgeRead = true;
            // A bulge before any vertex has no vertex to belong to.
            if (!xs.empty())
                path.bulges[xs.size() - 1] = value;
            break;
        case 70: path.closed = (parseDxfInt(pair.value) & 1) != 0; break;
        default: break;
        }
    }
    if (ended)
        return true;
    if (xs.size() != ys.size() || xs.size() < 2)
        return false;
    path.vertices.reserve(xs.size() + 1);
    for (std::size_t i = 0; i < xs.size(); ++i)
        path.vertices.emplace_back(xs[i], ys[i], elevation);
    const bool arcMode = state.context.options.dxf.inputArcType == 1 && path.anyBulgeRead;
    buildDxfPolyline(e, path, arcMode, true, out);
    return false;
}

bool readDxfPolyline(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfPolylinePath path;
    int flags = 0;
    int m = 0;
    int n = 0;
    int surfaceType = 0;
    int vertexFlags = 0;
    std::vector<QxDxfPolyfaceFace> faces;
    QxDxfPair pair;
    for (;;) {
        // Header mode.
        bool ended = false;
        while (state.readEntityPair(pair, ended)) {
            if (e.readCommon(pair) || e.readExtrusion(pair, 210))
                continue;
            switch (pair.code) {
            case 70: flags = parseDxfInt(pair.value); break;
            case 71: m = parseDxfInt(pair.value); break;
            case 72: n = parseDxfInt(pair.value); break;
            case 75: surfaceType = parseDxfInt(pair.value); break;
            default: break;
            }
        }
        if (ended)
            return true;
        // The code 0 line handed back, and the next entity's name.
        if (!state.readPair(pair))
            return true;
        if (pair.value == "SEQEND")
            break;
        if (pair.value != "VERTEX") {
            // Cut off by another entity: nothing is made.
            state.lines.pushBack();
            state.lines.pushBack();
            return false;
        }
        // Vertex mode.
        Qx3DPoint position;
        QxDxfPolyfaceFace face{};
        vertexFlags = 0;
        while (state.readEntityPair(pair, ended)) {
            const double value = parseDxfDouble(pair.value);
            if (setDxfCoordinate(position, pair.code, 10, value))
                continue;
            switch (pair.code) {
            case 42: path.bulges[path.vertices.size()] = value; break;
            case 70: vertexFlags = parseDxfInt(pair.value); break;
            case 71:
            case 72:
                // Corner numbers of a polyface face; the counts of other meshes.
                face[static_cast<std::size_t>(pair.code - 71)] = parseDxfInt(pair.value);
                if ((flags & 64) == 0)
                    (pair.code == 71 ? m : n) = parseDxfInt(pair.value);
                break;
            case 73:
            case 74: face[static_cast<std::size_t>(pair.code - 71)] = parseDxfInt(pair.value); break;
            default: break;
            }
        }
        if (ended)
            return true;
        // In a polyface mesh a vertex with flag 128 alone is a face record;
        // the others are its points.
        if ((flags & 64) != 0 && (vertexFlags & (128 | 64)) == 128)
            faces.push_back(face);
        else
            path.vertices.push_back(position);
        state.step();
    }
    // The SEQEND entity's own pairs.
    if (state.skipEntity())
        return true;
    if ((flags & 16) != 0) {
        buildDxfPolygonMesh(e, path.vertices, m, n, flags, out);
    } else if ((flags & 64) != 0) {
        buildDxfPolyfaceMesh(e, path.vertices, faces, out);
    } else if ((surfaceType & 8) != 0) {
        buildDxfBezierSurface(e, path.vertices, m, n, out);
    } else {
        path.closed = (flags & 1) != 0;
        buildDxfPolyline(e, path, state.context.options.dxf.inputArcType == 1, false, out);
    }
    return false;
}
