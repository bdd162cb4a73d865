/*
 * Divides a rectangle into a grid and returns it as indexed faces or as separate triangles.
 * PlaneGrid places only the four corners and interpolates the other points; it divides by both
 * counts, so makePlaneFaces and makePlaneTriangles first raise a copy of the values to at least 1.
 * planeFaceCount applies the same minimum.
 */
#include "commands/solids/QxPlaneGeometry.h"

#include <algorithm>

namespace {

// The grid points G(r, s) interpolated between the placed corners.
class PlaneGrid {
public:
    PlaneGrid(const QxPlaneValues& v, const Qx3DTMatrix& m)
        : s_(v.acrossCount), u_(v.downCount), qs_(1.0 / v.acrossCount), qu_(1.0 / v.downCount)
    {
        const double cx = v.centreX, cy = v.centreY, cz = v.centreZ;
        const double hw = v.width * 0.5;
        const double hd = v.length * 0.5;
        // Takes the centre off again, so that m acts on a rectangle about the origin and turns it
        // about its own middle.
        const Qx3DTMatrix p = m * translationMatrix({-cx, -cy, -cz});
        ka_ = placeSolidPoint(p, {cx + hw, cy + hd, cz});
        kb_ = placeSolidPoint(p, {cx - hw, cy + hd, cz});
        kc_ = placeSolidPoint(p, {cx + hw, cy - hd, cz});
        kd_ = placeSolidPoint(p, {cx - hw, cy - hd, cz});
    }
    Qx3DPoint operator()(std::uint32_t r, std::uint32_t s) const
    {
        // Before placement, s runs from +x to -x and r from +y to -y. The point is blended along
        // the two edges first, then between them: with 2 cells across, s = 1 gives the middle of
        // each edge.
        const Qx3DPoint e1 = (kb_ * static_cast<double>(s) + ka_ * static_cast<double>(s_ - s)) * qs_;
        const Qx3DPoint e2 = (kd_ * static_cast<double>(s) + kc_ * static_cast<double>(s_ - s)) * qs_;
        return (e2 * static_cast<double>(r) + e1 * static_cast<double>(u_ - r)) * qu_;
    }

private:
    std::uint32_t s_;
    std::uint32_t u_;
    double qs_;
    double qu_;
    Qx3DPoint ka_, kb_, kc_, kd_;
};

}  // namespace

void raisePlaneCounts(QxPlaneValues& v)
{
    v.acrossCount = std::max<std::uint32_t>(v.acrossCount, 1);
    v.downCount = std::max<std::uint32_t>(v.downCount, 1);
}

QxIndexedFaces makePlaneFaces(const QxPlaneValues& values, const Qx3DTMatrix& m)
{
    QxPlaneValues v = values;
    raisePlaneCounts(v);
    const PlaneGrid g(v, m);
    QxIndexedFaces faces;
    const std::uint32_t across = v.acrossCount;
    for (std::uint32_t r = 0; r <= v.downCount; ++r) {
        // Both bounds are inclusive because a grid has one more point than cells each way: 3
        // across and 2 down need 4 * 3 = 12 vertices for 6 faces.
        for (std::uint32_t s = 0; s <= across; ++s) {
            faces.vertices.push_back(g(r, s));
        }
    }
    // Matches the row-by-row order of the push_back calls above: with 3 cells across, r = 1 and s
    // = 2 give 1 * 4 + 2 = 6. The result is an int, so the vertex total has to fit one.
    const auto index = [&](std::uint32_t r, std::uint32_t s) { return static_cast<int>(r * (across + 1) + s); };
    for (std::uint32_t r = 0; r < v.downCount; ++r) {
        for (std::uint32_t s = 0; s < across; ++s) {
            // This order makes the face look along +z before placement.
            faces.addFace({index(r, s), index(r, s + 1), index(r + 1, s + 1), index(r + 1, s)});
        }
    }
    return faces;
}

QxTriangleCorners makePlaneTriangles(const QxPlaneValues& values, const Qx3DTMatrix& m)
{
    QxPlaneValues v = values;
    raisePlaneCounts(v);
    const PlaneGrid g(v, m);
    QxTriangleCorners out;
    for (std::uint32_t r = 0; r < v.downCount; ++r) {
        for (std::uint32_t s = 0; s < v.acrossCount; ++s) {
            // Both triangles keep the winding of the indexed face and share the diagonal from (r +
            // 1, s) to (r, s + 1).
            addSolidTriangle(out, g(r, s), g(r, s + 1), g(r + 1, s));
            addSolidTriangle(out, g(r + 1, s), g(r, s + 1), g(r + 1, s + 1));
        }
    }
    return out;
}

std::uint64_t planeFaceCount(const QxPlaneValues& v, QxAddOutputType output)
{
    // The first factor is widened so that the product is formed in 64 bits. Counts of 0 and 5 give
    // 5 cells or 10 triangles, as the builders do.
    const std::uint64_t cells = std::uint64_t{std::max<std::uint32_t>(v.acrossCount, 1)} *
                                std::max<std::uint32_t>(v.downCount, 1);
    return output == QxAddOutputType::triangleMesh ? 2 * cells : cells;
}
