/*
 * Turns the pairs of one POINT, LINE, 3DFACE, SOLID, CIRCLE, ARC or ELLIPSE into figures. Each
 * pair is offered first to the QxDxfEntityState, which takes the common codes, and then to the
 * reader's own codes. Building waits until the loop is over, because corners, material, group and
 * extrusion may arrive in any order. The `ended` flag is tested before anything is built, so an
 * entity cut off by the end of the file leaves `out` as it was. SOLID, CIRCLE and ARC geometry
 * goes through the extrusion's matrix; POINT, LINE, 3DFACE and ELLIPSE points are used as read.
 */
#include "exchange/dxf/QxDxfSimpleEntities.h"

#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"

#include <array>
#include <cmath>

namespace {

// Radians per degree. ARC angles arrive in degrees, while the ELLIPSE parameters 41 and 42 are
// already radians and are not scaled.
constexpr double dxfDegree = 0.0174532925199433;
constexpr double dxfFullTurn = 6.28318530717959;

// Corners 10/20/30 … 13/23/33 of 3DFACE and SOLID. Each coordinate of the
// fourth corner is the third's unless the entity gives its own: files write
// the corners in any order, so a 13/23/33 read before the 12/22/32 is kept.
struct QxDxfCorners {
    std::array<Qx3DPoint, 4> c;
    // Indexed by coordinate, not by corner: a file that gives 13 and 23 but no 33 takes just z
    // from the third corner.
    std::array<bool, 3> fourthRead{}; // x, y, z

    // Corner k owns the codes 10+k, 20+k and 30+k. Code 23 is matched at k = 3 and marks
    // fourthRead[(23 - 13) / 10], which is index 1, the y coordinate. False means the code belongs
    // to no corner, which lets readDxfSolid go on to test for the thickness.
    bool read(const QxDxfPair& pair) {
        const double v = parseDxfDouble(pair.value);
        for (int k = 0; k < 4; ++k)
            if (setDxfCoordinate(c[k], pair.code, 10 + k, v)) {
                if (k == 3)
                    fourthRead[static_cast<std::size_t>((pair.code - 13) / 10)] = true;
                return true;
            }
        return false;
    }
    // The four corners, the fourth completed from the third.
    const std::array<Qx3DPoint, 4>& finish() {
        // This must wait until the last pair has been read, since the third corner can still
        // change before that. The result refers into this object, so the corners have to outlive
        // it.
        if (!fourthRead[0])
            c[3].x = c[2].x;
        if (!fourthRead[1])
            c[3].y = c[2].y;
        if (!fourthRead[2])
            c[3].z = c[2].z;
        return c;
    }
};

// Tells a real quadrilateral from a triangle. A fourth corner that was omitted, or written as a
// repeat of the third, differs by 5e-5 or less on each axis, and the callers then make no second
// triangle.
bool differsFromThird(const std::array<Qx3DPoint, 4>& c) {
    return std::fabs(c[3].x - c[2].x) > 5e-5 || std::fabs(c[3].y - c[2].y) > 5e-5 ||
           std::fabs(c[3].z - c[2].z) > 5e-5;
}

// The closed prism over the base triangles lifted by `height` along z: the
// base and the top faces and a wall on every boundary edge of the base.
using QxDxfTriangleList = std::vector<std::array<Qx3DPoint, 3>>;

// The faces point outwards if the base triangles run counter-clockwise seen from +z, and
// neighbours must share that winding for the edge test below. A four-corner SOLID gives 2 base
// triangles, 2 top triangles and 4 boundary edges of 2 triangles each, 12 in all; a three-corner
// one gives 2 + 3 * 2 = 8.
void addDxfPrism(QxDxfTriangleList& mesh, const QxDxfTriangleList& base, double height) {
    const Qx3DPoint lift(0, 0, height);
    // With a negative height the lifted copy lies below the base, so base, top and walls all swap
    // their winding to keep facing outwards.
    const bool up = height > 0;
    for (const auto& t : base) {
        // The base faces away from the top.
        if (up) {
            mesh.push_back({t[0], t[2], t[1]});
            mesh.push_back({t[0] + lift, t[1] + lift, t[2] + lift});
        } else {
            mesh.push_back({t[0], t[1], t[2]});
            mesh.push_back({t[0] + lift, t[2] + lift, t[1] + lift});
        }
    }
    // Boundary edges: those not shared with another triangle of the base.
    const auto same = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return (a - b).length() <= 1e-5;
    };
    for (std::size_t i = 0; i < base.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            const Qx3DPoint& a = base[i][e];
            const Qx3DPoint& b = base[i][(e + 1) % 3];
            bool shared = false;
            // A neighbour with the same winding runs the common edge the other way, hence b is
            // compared with its start and a with its end. For the triangles (0,1,2) and (2,1,3)
            // the edge 1-2 of the first is 2-1 in the second, so neither gets a wall there. The
            // search compares every pair of triangles, which is cheap for the one or two that
            // readDxfSolid passes.
            for (std::size_t j = 0; j < base.size() && !shared; ++j)
                for (int f = 0; f < 3 && j != i; ++f)
                    shared = shared || (same(base[j][f], b) && same(base[j][(f + 1) % 3], a));
            if (shared)
                continue;
            if (up) {
                // The wall quadrilateral a, b, b + lift, a + lift is cut along the diagonal from a
                // to b + lift.
                mesh.push_back({a, b, b + lift});
                mesh.push_back({a, b + lift, a + lift});
            } else {
                mesh.push_back({a, b + lift, b});
                mesh.push_back({a, a + lift, b + lift});
            }
        }
}

} // namespace

// Mind the argument order: `end` and `radius` are neighbouring doubles, and `start` stands apart
// before the figure, so a swap would still compile.
void makeDxfArcShape(const QxDxfOcsMatrix& m, double start, QxArcFigure& figure,
                     const Qx3DPoint& centre, double end, double radius) {
    // A vector from the centre to the start of the arc, not a point on it. With radius 2 and start
    // 90 degrees it is (0, 2, 0) before the matrix turns it to world coordinates. The arc receives
    // its sweep, end - start, rather than an end angle.
    const Qx3DPoint startVector(radius * std::cos(start), radius * std::sin(start), 0.0);
    figure.setShape(new QxArc(applyOcsMatrix(centre, m), applyOcsMatrix(Qx3DPoint(0, 0, 1), m),
                              applyOcsMatrix(startVector, m), end - start));
}

void makeDxfCircleShape(const QxDxfOcsMatrix& m, QxArcFigure& figure, const Qx3DPoint& centre,
                        double radius) {
    // The start vector lies along the object x axis, so the seam of the circle is where angle 0
    // would be.
    figure.setShape(new QxArc(applyOcsMatrix(centre, m), applyOcsMatrix(Qx3DPoint(0, 0, 1), m),
                              applyOcsMatrix(Qx3DPoint(radius, 0, 0), m), dxfFullTurn));
}

bool readDxfPoint(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    Qx3DPoint p;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended))
        if (!e.readCommon(pair))
            setDxfCoordinate(p, pair.code, 10, parseDxfDouble(pair.value));
    // The loop stops both at the next entity and at the end of the file; only `ended` tells the
    // two apart, and here it also keeps a half-read point out of the list.
    if (ended)
        return true;
    state.addFigure(out, std::make_unique<QxPointFigure>(p, e.material), e.group);
    return false;
}

bool readDxfLine(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    Qx3DPoint a, b;
    QxDxfPair pair;
    bool ended = false;
    // The extrusion pairs are still handed to readExtrusion, although the segment below does not
    // use them.
    while (state.readEntityPair(pair, ended))
        if (!e.readCommon(pair) && !e.readExtrusion(pair, 230)) {
            const double v = parseDxfDouble(pair.value);
            if (!setDxfCoordinate(a, pair.code, 10, v))
                setDxfCoordinate(b, pair.code, 11, v);
        }
    if (ended)
        return true;
    // Lines are in world coordinates: the extrusion has no effect.
    state.addFigure(out, std::make_unique<QxLineSegmentFigure>(Qx3DSegment(a, b), e.material),
                    e.group);
    return false;
}

bool readDxf3DFace(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfCorners corners;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended))
        if (!e.readCommon(pair))
            corners.read(pair);
    if (ended)
        return true;
    const std::array<Qx3DPoint, 4>& c = corners.finish();
    state.addFigure(out,
                    std::make_unique<QxTriangleFigure>(Qx3DTriangle(c[0], c[1], c[2]), e.material),
                    e.group);
    // The corners of a 3DFACE run around its outline, so the second triangle is 0, 2, 3. SOLID
    // numbers its corners in a zigzag and splits them differently.
    if (differsFromThird(c))
        state.addFigure(
            out, std::make_unique<QxTriangleFigure>(Qx3DTriangle(c[0], c[2], c[3]), e.material),
            e.group);
    return false;
}

bool readDxfSolid(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfCorners corners;
    double thickness = 0.0;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 230) || corners.read(pair))
            continue;
        if (pair.code == 39)
            thickness = parseDxfDouble(pair.value);
    }
    if (ended)
        return true;
    const std::array<Qx3DPoint, 4>& c = corners.finish();
    // SOLID corners go crosswise: for (0,0), (1,0), (0,1), (1,1) the triangles 0,1,2 and 2,1,3
    // cover the square, and both run counter-clockwise. That common winding is what addDxfPrism
    // relies on to find the shared edge.
    QxDxfTriangleList base{{c[0], c[1], c[2]}};
    if (differsFromThird(c))
        base.push_back({c[2], c[1], c[3]});
    QxDxfTriangleList triangles;
    // Zero thickness keeps the flat triangles, as a prism of no height would only double them. An
    // infinite or NaN thickness is treated the same way, so it never reaches the vertices.
    if (thickness != 0.0 && std::isfinite(thickness))
        addDxfPrism(triangles, base, thickness);
    else
        triangles = base;
    auto mesh = std::make_unique<QxTriangleMesh>();
    // The prism is built in object coordinates and turned to world coordinates only here, which
    // makes the thickness run along the extrusion instead of the world z axis.
    for (const auto& t : triangles)
        mesh->addTriangle(Qx3DTriangle(e.toWorld(t[0]), e.toWorld(t[1]), e.toWorld(t[2])), 1e-5);
    // Called once, after the last triangle has been added.
    mesh->buildTopology();
    e.addMeshFigure(out, std::move(mesh));
    return false;
}

namespace {

// CIRCLE and ARC: the centre, radius and angles in object coordinates.
struct QxDxfCircleData {
    Qx3DPoint centre;
    double radius = 0.0;
    // In degrees as read; readDxfArc converts them and readDxfCircle ignores them.
    double start = 0.0;
    double end = 0.0;
};

// Reads through the state held by the entity and returns the `ended` flag, not success: on true
// the caller must return at once without a figure.
bool readDxfCircleData(QxDxfEntityState& e, QxDxfCircleData& d) {
    QxDxfPair pair;
    bool ended = false;
    while (e.state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210))
            continue;
        const double v = parseDxfDouble(pair.value);
        if (setDxfCoordinate(d.centre, pair.code, 10, v))
            continue;
        if (pair.code == 40)
            d.radius = v;
        else if (pair.code == 50)
            d.start = v;
        else if (pair.code == 51)
            d.end = v;
    }
    // Without an extrusion the default matrix is put in place, so both callers can apply `ocs`
    // without a test of their own.
    if (!e.extruded)
        e.ocs = QxDxfOcsMatrix();
    return ended;
}

} // namespace

bool readDxfCircle(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfCircleData d;
    if (readDxfCircleData(e, d))
        return true;
    auto figure = std::make_unique<QxArcFigure>();
    makeDxfCircleShape(e.ocs, *figure, d.centre, d.radius);
    figure->setMaterial(e.material);
    state.addFigure(out, std::move(figure), e.group);
    return false;
}

bool readDxfArc(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfCircleData d;
    if (readDxfCircleData(e, d))
        return true;
    const double start = d.start * dxfDegree;
    double end = d.end * dxfDegree;
    // An arc across angle zero has its end below its start: 270 to 90 degrees becomes 270 to 450,
    // a sweep of 180.
    if (start > end)
        end += dxfFullTurn;
    // Angles from the file sweep at most one turn (1e300 would make an arc
    // the drawer cannot divide).
    if (!(end - start <= dxfFullTurn))
        end = start + (std::isfinite(start) ? dxfFullTurn : 0.0);
    auto figure = std::make_unique<QxArcFigure>();
    makeDxfArcShape(e.ocs, start, *figure, d.centre, end, d.radius);
    figure->setMaterial(e.material);
    state.addFigure(out, std::move(figure), e.group);
    return false;
}

bool readDxfEllipse(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    Qx3DPoint centre, major;
    double ratio = 0.0;
    bool hasRatio = false;
    double s = 0.0;
    double t = 6.283185307179586;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210))
            continue;
        const double v = parseDxfDouble(pair.value);
        if (setDxfCoordinate(centre, pair.code, 10, v) || setDxfCoordinate(major, pair.code, 11, v))
            continue;
        if (pair.code == 40) {
            ratio = v;
            hasRatio = true;
        } else if (pair.code == 41) {
            s = v;
        } else if (pair.code == 42) {
            t = v;
        }
    }
    if (ended)
        return true;
    double sweep = t - s;
    // Without a ratio the minor axis is unknown, and an empty sweep has nothing to draw. Returning
    // false skips this entity and lets reading go on. The 1e-9 bound also keeps n below at 1 or
    // more, so the divisions by n are sound.
    if (!hasRatio || !std::isfinite(sweep) || std::fabs(sweep) <= 1e-9)
        return false;
    // At most one turn.
    if (std::fabs(sweep) > dxfFullTurn)
        sweep = sweep > 0 ? dxfFullTurn : -dxfFullTurn;
    // The centre and the axis are world coordinates; the minor axis lies in
    // the plane whose normal is the extrusion.
    Qx3DPoint normal = e.extrusion.normalized();
    if (normal.length() < 1e-12)
        normal = Qx3DPoint(0, 0, 1);
    // With normal (0,0,1), major axis (2,0,0) and ratio 0.5 this gives (0,1,0), a quarter turn
    // counter-clockwise from the major axis.
    const Qx3DPoint minor = Qx3DPoint::cross(normal, major) * ratio;
    // One segment per 10 degrees begun. Taking off 1e-9 stops rounding from adding a segment: a
    // full turn gives 36, not 37.
    const int n = static_cast<int>(std::ceil((std::fabs(sweep) - 1e-9) / 0.17453292519943298));
    double step = sweep / n;
    // The curve runs counter-clockwise even if the end parameter is below the start. From 90 to 0
    // degrees n is 9 and the step -10 + 40 = 30 degrees, so nine steps cover 270 degrees and
    // finish at 360, the same place as 0.
    if (step < 0)
        step += dxfFullTurn / n;
    QxPointListShape points;
    Qx3DPoint previous = centre + major * std::cos(s) + minor * std::sin(s);
    for (int i = 1; i <= n; ++i) {
        const double a = s + i * step;
        const Qx3DPoint p = centre + major * std::cos(a) + minor * std::sin(a);
        const std::uint8_t flag = 0;
        points.addSegment(Qx3DSegment(previous, p), &flag);
        previous = p;
    }
    state.addFigure(out, std::make_unique<QxPolylineFigure>(points, e.material), e.group);
    return false;
}
