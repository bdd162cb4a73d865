/*
 * Generates the tube's walls and ring caps as four-cornered cells. One walker, forEachPipeCell,
 * computes the placed corners and hands each cell to a callback; makePipeFaces keeps the cells as
 * faces and makePipeTriangles splits each in two, so both outputs share points and order.
 * pipeFaceCount gets the same total by formula and must change along with the walker.
 */
#include "commands/solids/QxPipeGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Matters to the triangle builder alone, which picks the starting corner of a cell's second
// triangle by it.
enum class PipeCell { outer, inner, cap };

// Calls cell(q0, q1, q2, q3, kind) for every cell, sector by sector: the wall
// rows (outer, then inner cell), then the top and the bottom cap.
template <typename Cell> void forEachPipeCell(const QxPipeValues& v, const Qx3DTMatrix& m, Cell cell)
{
    const std::uint32_t n = v.aroundCount;
    // The minimum of 1 keeps the division for step defined.
    const std::uint32_t rows = std::max<std::uint32_t>(v.verticalCount, 1);
    const std::uint32_t c = v.radialCount;
    const double bigR = v.outerRadius;
    const double smallR = v.innerRadius;
    const double h = v.height;
    const double step = h / rows;
    // Centres the tube on z = 0: a height of 10 in 2 rows gives a step of 5 and rows from -5 to 0
    // and from 0 to 5.
    const double z0 = -(h * 0.5);
    const auto place = [&](double x, double y, double z) { return placeSolidPoint(m, {x, y, z}); };
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t0 = (i * solidTwoPi59) / n;
        // The same expression as the next sector's t0, so neighbouring sectors compute identical
        // points on their common edge. With n at 0 the loop is skipped and nothing is divided.
        const double t1 = ((i + 1) * solidTwoPi59) / n;
        const double c0 = std::cos(t0), s0 = std::sin(t0);
        const double c1 = std::cos(t1), s1 = std::sin(t1);
        // Rims: outer and inner at θi and θi+1, bottom and top.
        Qx3DPoint bottomRim[4];
        Qx3DPoint topRim[4];
        for (std::uint32_t j = 0; j < rows; ++j) {
            const double zl = j * step + z0;
            const double zu = step + zl;
            const Qx3DPoint o0l = place(bigR * c0, bigR * s0, zl), o1l = place(bigR * c1, bigR * s1, zl);
            const Qx3DPoint o0u = place(bigR * c0, bigR * s0, zu), o1u = place(bigR * c1, bigR * s1, zu);
            const Qx3DPoint i0l = place(smallR * c0, smallR * s0, zl), i1l = place(smallR * c1, smallR * s1, zl);
            const Qx3DPoint i0u = place(smallR * c0, smallR * s0, zu), i1u = place(smallR * c1, smallR * s1, zu);
            // Before placement, the corner order turns both walls away from the solid: the outer
            // cell runs counterclockwise seen from outside, the inner one counterclockwise seen
            // from the axis.
            cell(o0l, o1l, o1u, o0u, PipeCell::outer);
            cell(i0l, i0u, i1u, i1l, PipeCell::inner);
            // The caps start from the walls' own placed points. With a single row, both rims are
            // taken in the same pass.
            if (j == 0) {
                bottomRim[0] = o0l, bottomRim[1] = o1l, bottomRim[2] = i0l, bottomRim[3] = i1l;
            }
            if (j + 1 == rows) {
                topRim[0] = o0u, topRim[1] = o1u, topRim[2] = i0u, topRim[3] = i1u;
            }
        }
        // Also guards the division by c below.
        if (c == 0 || (!v.top && !v.bottom)) {
            continue;
        }
        const double q = 1.0 / c;
        // Ring point k at θi (side 0) or θi+1 (side 1), from the rim points.
        const auto ring = [&](const Qx3DPoint* rim, int side, std::uint32_t k) {
            // Blends from the outer rim at k = 0 to the inner rim at k = c. With radii 10 and 5
            // and c = 2, k = 1 gives (5 + 10) * 0.5 = 7.5. The rim points are already placed, so
            // the matrix is not applied again.
            return (rim[2 + side] * static_cast<double>(k) + rim[side] * static_cast<double>(c - k)) * q;
        };
        if (v.top) {
            for (std::uint32_t k = 0; k < c; ++k) {
                cell(ring(topRim, 0, k), ring(topRim, 1, k), ring(topRim, 1, k + 1), ring(topRim, 0, k + 1),
                     PipeCell::cap);
            }
        }
        if (v.bottom) {
            for (std::uint32_t k = 0; k < c; ++k) {
                // Goes round the opposite way from the top cap, so that the bottom faces down, out
                // of the solid.
                cell(ring(bottomRim, 0, k), ring(bottomRim, 0, k + 1), ring(bottomRim, 1, k + 1),
                     ring(bottomRim, 1, k), PipeCell::cap);
            }
        }
    }
}

}  // namespace

void raisePipeCounts(QxPipeValues& v)
{
    v.verticalCount = std::max<std::uint32_t>(v.verticalCount, 1);
}

const char16_t* checkPipeRadii(const QxPipeValues& v)
{
    // Equal radii are refused too, since the wall would have no thickness.
    return v.outerRadius <= v.innerRadius ? u"外径は内径よりも大きな値を入力して下さい。" : nullptr;
}

QxPlacedFaces makePipeFaces(const QxPipeValues& v, const Qx3DTMatrix& m)
{
    QxPlacedFaces faces;
    forEachPipeCell(v, m, [&](const Qx3DPoint& q0, const Qx3DPoint& q1, const Qx3DPoint& q2, const Qx3DPoint& q3,
                              PipeCell) { faces.addFace({q0, q1, q2, q3}); });
    return faces;
}

QxTriangleCorners makePipeTriangles(const QxPipeValues& v, const Qx3DTMatrix& m)
{
    QxTriangleCorners out;
    forEachPipeCell(v, m, [&](const Qx3DPoint& q0, const Qx3DPoint& q1, const Qx3DPoint& q2, const Qx3DPoint& q3,
                              PipeCell kind) {
        addSolidTriangle(out, q0, q1, q3);
        if (kind == PipeCell::inner) {
            // The same triangle as in the other branch with the same winding; only its first
            // corner differs. Both branches cut the cell along q1-q3.
            addSolidTriangle(out, q3, q1, q2);
        } else {
            addSolidTriangle(out, q1, q2, q3);
        }
    });
    return out;
}

std::uint64_t pipeFaceCount(const QxPipeValues& v, QxAddOutputType output)
{
    const std::uint64_t n = v.aroundCount;
    const std::uint64_t rows = std::max<std::uint32_t>(v.verticalCount, 1);
    const std::uint64_t caps = (v.top ? 1 : 0) + (v.bottom ? 1 : 0);
    // Each sector has an outer and an inner cell per row plus radialCount cells per cap: 12
    // sectors, 1 row, 1 ring and both caps give 12 * (2 + 2) = 48 cells or 96 triangles.
    const std::uint64_t cells = n * (2 * rows + caps * v.radialCount);
    return output == QxAddOutputType::triangleMesh ? 2 * cells : cells;
}
