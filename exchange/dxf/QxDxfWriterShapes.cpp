// The DXF writer's polylines, curves and texts.

#include "exchange/dxf/QxDxfWriter.h"
#include "exchange/dxf/QxDxfOcs.h"

#include "exchange/dxf/QxDxfWriteGeometry.h"
#include "exchange/dxf/QxDxfWriteNames.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>

namespace {

// Writes polylines, sampled curves and text lines as DXF entities. A planar polyline chain is
// expressed in the axes that makeOcsMatrix derives from its normal and becomes an LWPOLYLINE;
// other chains and all curves go out as 3D POLYLINEs through writePolylineEntity. Text takes its
// plane, rotation and anchor points from the line boxes of its shape. Polylines and curves share
// scratch_ as their point buffer, so its contents last only until the next chain or curve.
constexpr double kDxfWriteElevationFloor = 5e-05;
constexpr double kDxfWriteTwoPi = 6.28318530717959;
constexpr double kDxfWriteDegrees = 57.2957795130823;
constexpr double kDxfWriteFlatText = 0.99995;

Qx3DPoint dxfWriteOcsPoint(const Qx3DPoint& p, const Qx3DPoint& ax, const Qx3DPoint& ay,
                           const Qx3DPoint& n) {
    // Plain projections, which give true coordinates only if the three axes are unit length and
    // perpendicular to each other.
    return {Qx3DPoint::dot(p, ax), Qx3DPoint::dot(p, ay), Qx3DPoint::dot(p, n)};
}

// Column c of the text shape's placement (its x, y or z axis).
Qx3DPoint dxfWriteTextAxis(const QxTextShape& shape, int c) {
    return {shape.placement[0][c], shape.placement[1][c], shape.placement[2][c]};
}

} // namespace

void QxDxfWriter::writePolylineEntity(const std::string& layer, int colour,
                                      const std::vector<Qx3DPoint>& points, bool closed) {
    s_.entity("POLYLINE", layer);
    s_.integer(62, colour);
    s_.integer(66, 1);
    s_.point(10, Qx3DPoint(0.0, 0.0, 0.0));
    // Closing adds 1 to the flag value, 8 + 1 = 9.
    s_.integer(70, closed ? 9 : 8);
    for (const Qx3DPoint& p : points) {
        s_.entity("VERTEX", layer);
        s_.point(10, p);
        s_.integer(70, 32);
    }
    s_.entity("SEQEND", layer);
}

void QxDxfWriter::writePolyline(const QxPolylineFigure& polyline, const std::string& layer, int colour) {
    const QxPointList* list = polyline.getPointList();
    if (list == nullptr)
        return;
    for (const QxDxfWriteChain& chain : collectDxfWriteChains(*list)) {
        Qx3DPoint n;
        // The planarity test also fills in n, which is used only when the test succeeds. Each
        // chain is judged alone, so one figure can produce both kinds of entity.
        if (!isDxfWritePlanar(chain.points, n)) {
            writePolylineEntity(layer, colour, chain.points, chain.closed);
            continue;
        }
        const QxDxfOcsMatrix ocs = makeOcsMatrix(n);
        const Qx3DPoint& ax = ocs.ax;
        const Qx3DPoint& ay = ocs.ay;
        scratch_.clear();
        bool elevated = false;
        double elevation = 0.0;
        for (const Qx3DPoint& p : chain.points) {
            scratch_.push_back(dxfWriteOcsPoint(p, ax, ay, n));
            // The points of a planar chain share nearly the same height, so the last one above the
            // floor can stand for all. A chain at height 2 writes 38 with 2; one within 5e-05 of
            // zero writes no 38.
            if (std::fabs(scratch_.back().z) > kDxfWriteElevationFloor) {
                elevated = true;
                elevation = scratch_.back().z;
            }
        }
        s_.entity("LWPOLYLINE", layer);
        if (chain.closed)
            s_.integer(70, 1);
        s_.integer(62, colour);
        if (elevated)
            s_.real(38, elevation);
        for (const Qx3DPoint& p : scratch_) {
            s_.real(10, p.x);
            s_.real(20, p.y);
        }
        s_.point(210, n);
    }
}

void QxDxfWriter::writeCurve(const QxNurbsCurveFigure& figure, const std::string& layer, int colour) {
    const QxNurbsCurve* curve = figure.getCurve();
    if (curve == nullptr)
        return;
    // The samples are passed on by reference, so writePolylineEntity must not touch scratch_.
    // Curves are written as open, even where their ends meet.
    sampleDxfWriteCurve(*curve, figure.drawPrecision, scratch_);
    // A curve without a knot span has no point: no empty POLYLINE.
    if (!scratch_.empty())
        writePolylineEntity(layer, colour, scratch_, false);
}

void QxDxfWriter::writeText(const QxTextFigure& figure, const std::string& layer, int colour) {
    const QxTextShape* shape = figure.getTextShape();
    if (shape == nullptr)
        return;
    std::vector<std::u16string> lines;
    std::vector<std::array<double, 4>> xs, ys, zs;
    shape->getLineRectangles(lines, xs, ys, zs);
    if (xs.empty())
        return;
    auto corner = [&](std::size_t line, int k) { return Qx3DPoint(xs[line][k], ys[line][k], zs[line][k]); };

    // The plane and the writing direction from the first line's box; an
    // empty first line (no width) takes them from the shape's own axes.
    Qx3DPoint along = corner(0, 1) - corner(0, 0);
    if (along.length() < 1e-12)
        along = dxfWriteTextAxis(*shape, 0);
    Qx3DPoint n = Qx3DPoint::cross(along, corner(0, 2) - corner(0, 0));
    if (n.length() < 1e-12)
        n = dxfWriteTextAxis(*shape, 2);
    n = n.length() < 1e-12 ? Qx3DPoint(0.0, 0.0, 1.0) : n * (1.0 / n.length());
    const QxDxfOcsMatrix ocs = makeOcsMatrix(n);
    const Qx3DPoint& ax = ocs.ax;
    const Qx3DPoint& ay = ocs.ay;
    double rotation = 0.0;
    // The angle is treated as unsigned, and the cross product tells which way it turns about n.
    // With ax = (1, 0, 0), n = (0, 0, 1) and text running along (0, -1, 0), the product points
    // against n, so 90 degrees becomes 270.
    if (angleBetween(ax, along, rotation)) {
        if (Qx3DPoint::dot(Qx3DPoint::cross(ax, along), n) < 0.0)
            rotation = kDxfWriteTwoPi - rotation;
        rotation *= kDxfWriteDegrees;
        if (std::fabs(rotation) < 5e-05)
            rotation = 0.0;
    } else {
        rotation = 0.0;
    }
    // True once the normal leans more than about 0.57 degrees from +Z, and also for a plane facing
    // straight down.
    const bool tilted = n.z < kDxfWriteFlatText;
    const int h = shape->horizontalAlign;
    const int v = shape->verticalAlign;
    for (std::size_t line = 0; line < xs.size() && line < lines.size(); ++line) {
        const Qx3DPoint c0 = corner(line, 0), c1 = corner(line, 1), c2 = corner(line, 2),
                        c3 = corner(line, 3);
        Qx3DPoint at;
        // Packs both alignments into one number, which is unique while h stays within 0 to 2. For
        // h = 1 and v = 2 it is 7, the middle of the edge c2–c3. Any value outside 1 to 8 anchors
        // at c0.
        switch (h + 3 * v) {
        case 1: at = (c0 + c1) * 0.5; break;
        case 2: at = c1; break;
        case 3: at = (c0 + c2) * 0.5; break;
        case 4: at = (c0 + c1 + c2 + c3) * 0.25; break;
        case 5: at = (c1 + c3) * 0.5; break;
        case 6: at = c2; break;
        case 7: at = (c2 + c3) * 0.5; break;
        case 8: at = c3; break;
        default: at = c0; break;
        }
        s_.entity("TEXT", layer);
        s_.integer(62, colour);
        // With an extrusion the point is one of the object coordinate system,
        // as DXF readers take it.
        s_.point(10, tilted ? dxfWriteOcsPoint(at, ax, ay, n) : at);
        // The edge from c0 to c2 runs across the writing direction, so its length is the height of
        // the line.
        s_.real(40, (c2 - c0).length());
        s_.text(1, toDxfWriteText(lines[line]));
        s_.real(50, rotation);
        s_.integer(72, h);
        s_.integer(73, v);
        if (tilted)
            s_.point(210, n);
    }
}
