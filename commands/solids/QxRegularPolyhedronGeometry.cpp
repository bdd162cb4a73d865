/*
 * Builds one of five regular solids from fixed vertex and face tables and delivers it as indexed
 * polygons or as separate triangles. Both forms go through placedSolid, which picks the table,
 * turns it into its resting orientation, measures the turned bounding box and applies one combined
 * matrix for centring, scaling and placement. Its flag decides whether cube and dodecahedron faces
 * come whole or split, and each public generator has to pass the value that suits its output.
 */
#include "commands/solids/QxRegularPolyhedronGeometry.h"

#include <algorithm>

namespace {

constexpr double goldenA = 1.618034;
constexpr double goldenB = 0.618034;

struct ModelSolid {
    std::vector<Qx3DPoint> vertices;
    std::vector<std::vector<int>> faces;
};

// Face i lies opposite vertex i: {3, 2, 1} faces away from vertex 0. Corners run counter-clockwise
// seen from outside.
ModelSolid tetrahedron()
{
    return {{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, {{3, 2, 1}, {2, 3, 0}, {1, 0, 3}, {0, 1, 2}}};
}

// The two tables number their vertices differently: index 2 is (1, 1, -1) with triangles but (-1,
// 1, -1) with quads, so a face list fits only its own vertex list.
ModelSolid cube(bool triangles)
{
    if (triangles) {
        return {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 4}, {1, 5, 4},
                 {2, 3, 7}, {2, 7, 6}, {0, 4, 3}, {3, 4, 7}, {1, 2, 5}, {2, 6, 5}}};
    }
    return {{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},
            {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
}

ModelSolid octahedron()
{
    return {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
            {{0, 2, 4}, {2, 0, 5}, {3, 0, 4}, {0, 3, 5}, {2, 1, 4}, {1, 2, 5}, {1, 3, 4}, {3, 1, 5}}};
}

ModelSolid dodecahedron(bool triangles)
{
    const double a = goldenA, b = goldenB;
    ModelSolid s{{{1, 1, 1},   {1, 1, -1},  {1, -1, 1},  {1, -1, -1}, {-1, 1, 1},  {-1, 1, -1}, {-1, -1, 1},
                  {-1, -1, -1}, {b, a, 0},   {-b, a, 0},  {b, -a, 0},  {-b, -a, 0}, {a, 0, b},   {a, 0, -b},
                  {-a, 0, b},  {-a, 0, -b}, {0, b, a},   {0, -b, a},  {0, b, -a},  {0, -b, -a}},
                 {}};
    const int pentagons[12][5] = {{1, 8, 0, 12, 13},  {4, 9, 5, 15, 14},  {2, 10, 3, 13, 12}, {7, 11, 6, 14, 15},
                                  {2, 12, 0, 16, 17}, {1, 13, 3, 19, 18}, {4, 14, 6, 17, 16}, {7, 15, 5, 18, 19},
                                  {4, 16, 0, 8, 9},   {2, 17, 6, 11, 10}, {1, 18, 5, 9, 8},   {7, 19, 3, 10, 11}};
    for (const auto& p : pentagons) {
        // The cuts run along the diagonals p0-p2 and p2-p4, so 12 pentagons become 36 triangles
        // without new vertices.
        if (triangles) {
            s.faces.push_back({p[0], p[1], p[2]});
            s.faces.push_back({p[2], p[3], p[4]});
            s.faces.push_back({p[0], p[2], p[4]});
        } else {
            s.faces.push_back({p[0], p[1], p[2], p[3], p[4]});
        }
    }
    return s;
}

ModelSolid icosahedron()
{
    const double a = goldenA;
    return {{{a, 1, 0}, {-a, 1, 0}, {a, -1, 0}, {-a, -1, 0}, {1, 0, a}, {1, 0, -a},
             {-1, 0, a}, {-1, 0, -a}, {0, a, 1}, {0, -a, 1}, {0, a, -1}, {0, -a, -1}},
            {{0, 8, 4},  {0, 5, 10}, {2, 4, 9},  {2, 11, 5}, {1, 6, 8},  {1, 10, 7}, {3, 9, 6},
             {3, 7, 11}, {0, 10, 8}, {1, 8, 10}, {2, 9, 11}, {3, 11, 9}, {4, 2, 0},  {5, 0, 2},
             {6, 1, 3},  {7, 3, 1},  {8, 6, 4},  {9, 4, 6},  {10, 5, 7}, {11, 7, 5}}};
}

Qx3DTMatrix rotation(double ax, double ay, double az)
{
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, az);
    return r;
}

// The resting orientation Q of the kind.
Qx3DTMatrix restingOrientation(QxPolyhedronKind kind)
{
    switch (kind) {
    case QxPolyhedronKind::tetrahedron:
        // The product acts from right to left: the turn by -π/4 comes first. Swapping the factors
        // would give another pose.
        return rotation(0, 0.9553166125875336, 0) * rotation(0, 0, -0.7853981633974485);
    // This lines the square equator up with x and y, so the box shrinks from 2 × 2 × 2 to √2 × √2
    // × 2.
    case QxPolyhedronKind::octahedron: return rotation(0, 0, 0.7853981633974485);
    // The angle is arctan(goldenB), the tilt from z of pentagon {2, 12, 0, 16, 17}; turning by it
    // about y brings a pair of opposite faces level.
    case QxPolyhedronKind::dodecahedron: return rotation(0, 0.553574351715696, 0);
    case QxPolyhedronKind::cube:
    case QxPolyhedronKind::icosahedron: break;
    }
    return rotation(0, 0, 0);
}

// The model of the kind in the numbering of the road, turned, fitted and
// placed.
ModelSolid placedSolid(const QxRegularPolyhedronValues& v, const Qx3DTMatrix& m, bool triangles)
{
    ModelSolid s;
    switch (v.kind) {
    case QxPolyhedronKind::tetrahedron: s = tetrahedron(); break;
    case QxPolyhedronKind::cube: s = cube(triangles); break;
    case QxPolyhedronKind::octahedron: s = octahedron(); break;
    case QxPolyhedronKind::dodecahedron: s = dodecahedron(triangles); break;
    case QxPolyhedronKind::icosahedron: s = icosahedron(); break;
    }
    const Qx3DTMatrix q = restingOrientation(v.kind);
    double low[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    double high[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    for (Qx3DPoint& p : s.vertices) {
        // Turned before measuring, since the turn changes the extents that the fit below depends
        // on.
        p = placeSolidPoint(q, p);
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], c[k]);
            high[k] = std::max(high[k], c[k]);
        }
    }
    // The tightest axis decides, which keeps the solid regular. A cube spans 2 along each axis, so
    // sizes 20, 30 and 40 give min(10, 15, 20) = 10 and an edge of 20.
    const double scale = std::min({v.sizeX / (high[0] - low[0]), v.sizeY / (high[1] - low[1]),
                                   v.sizeZ / (high[2] - low[2])});
    Qx3DTMatrix fit;
    makeScaleMatrix(fit, scale, scale, scale);
    // Read from right to left: box centre to the origin, uniform scale, then m. The translation is
    // in unscaled model units, so it must act before the scale.
    const Qx3DTMatrix w = m * fit *
                          translationMatrix({-(low[0] + high[0]) / 2, -(low[1] + high[1]) / 2,
                                             -(low[2] + high[2]) / 2});
    for (Qx3DPoint& p : s.vertices) {
        p = placeSolidPoint(w, p);
    }
    return s;
}

}  // namespace

QxIndexedFaces makeRegularPolyhedronFaces(const QxRegularPolyhedronValues& v, const Qx3DTMatrix& m)
{
    ModelSolid s = placedSolid(v, m, false);
    QxIndexedFaces faces;
    faces.vertices = std::move(s.vertices);
    for (const auto& f : s.faces) {
        // The indices form one flat run that counts divides into faces: a dodecahedron gives 60
        // indices and 12 counts of 5.
        faces.indices.insert(faces.indices.end(), f.begin(), f.end());
        faces.counts.push_back(static_cast<int>(f.size()));
    }
    return faces;
}

QxTriangleCorners makeRegularPolyhedronTriangles(const QxRegularPolyhedronValues& v, const Qx3DTMatrix& m)
{
    // The split form is required here, because the loop reads just three indices per face and a
    // whole pentagon would lose two corners.
    const ModelSolid s = placedSolid(v, m, true);
    QxTriangleCorners out;
    for (const auto& f : s.faces) {
        addSolidTriangle(out, s.vertices[f[0]], s.vertices[f[1]], s.vertices[f[2]]);
    }
    return out;
}

std::u16string regularPolyhedronUndoName(QxPolyhedronKind kind)
{
    switch (kind) {
    case QxPolyhedronKind::tetrahedron: return u"正4面体の追加";
    case QxPolyhedronKind::cube: return u"正6面体の追加";
    case QxPolyhedronKind::octahedron: return u"正8面体の追加";
    case QxPolyhedronKind::dodecahedron: return u"正12面体の追加";
    case QxPolyhedronKind::icosahedron: return u"正20面体の追加";
    }
    // Reached only by a value outside the enum; it then gets the name of the default kind.
    return u"正12面体の追加";
}
