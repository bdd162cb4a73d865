/*
 * Generates a pyramid's surface either as placed polygons or as a flat list of triangle corners,
 * and computes the number of faces for each form. Both generators draw their points from
 * PyramidPoints, which transforms the base corners and the apex and interpolates the rest. They
 * climb row by row, going round the four sides through pyramidSides in each row, then add the base
 * if it is wanted. A baseCount of 0 yields nothing, a verticalCount of 0 leaves just the base, and
 * the count function agrees with both cases.
 */
#include "commands/solids/QxPyramidGeometry.h"

namespace {

// The placed key points and the interpolations between them.
class PyramidPoints {
public:
    // baseCount must be at least 1. With a verticalCount of 0, rm_ becomes infinite, which matters
    // to level() and side() alone; base() never reads it.
    PyramidPoints(const QxPyramidValues& v, const Qx3DTMatrix& m)
        : m_(v.verticalCount), n_(v.baseCount), rm_(1.0 / v.verticalCount), rn_(1.0 / v.baseCount)
    {
        const double hw = static_cast<double>(v.width) / 2;
        const double hd = static_cast<double>(v.depth) / 2;
        corners_[0] = placeSolidPoint(m, {-hw, -hd, 0.0});
        corners_[1] = placeSolidPoint(m, {hw, -hd, 0.0});
        corners_[2] = placeSolidPoint(m, {hw, hd, 0.0});
        corners_[3] = placeSolidPoint(m, {-hw, hd, 0.0});
        apex_ = placeSolidPoint(m, {0.0, 0.0, static_cast<double>(v.height)});
    }
    // Level point k on the edge from corner c to the apex.
    Qx3DPoint level(int c, std::uint32_t k) const
    {
        // k must stay within 0..m_, because m_ - k is unsigned and would wrap. With m_ = 4 and k =
        // 1 this is (3 · corner + apex) / 4; at k = m_ it is the apex, whichever corner is asked
        // for.
        return (corners_[c] * static_cast<double>(m_ - k) + apex_ * static_cast<double>(k)) * rm_;
    }
    // Ring point j on level k of the side from corner a to corner b.
    Qx3DPoint side(int a, int b, std::uint32_t k, std::uint32_t j) const
    {
        return (level(a, k) * static_cast<double>(n_ - j) + level(b, k) * static_cast<double>(j)) * rn_;
    }
    // Base grid point: row i from the front edge, column j from the left edge.
    Qx3DPoint base(std::uint32_t i, std::uint32_t j) const
    {
        // f climbs the left edge (corner 0 to 3) and g the right edge (1 to 2); j then crosses
        // from f to g.
        const Qx3DPoint f = (corners_[0] * static_cast<double>(n_ - i) + corners_[3] * static_cast<double>(i)) * rn_;
        const Qx3DPoint g = (corners_[1] * static_cast<double>(n_ - i) + corners_[2] * static_cast<double>(i)) * rn_;
        return (f * static_cast<double>(n_ - j) + g * static_cast<double>(j)) * rn_;
    }

private:
    std::uint32_t m_;
    std::uint32_t n_;
    double rm_;
    double rn_;
    Qx3DPoint corners_[4];
    Qx3DPoint apex_;
};

// Sides in generation order: front, left, back, right (first, second corner).
constexpr int pyramidSides[4][2] = {{0, 1}, {3, 0}, {2, 3}, {1, 2}};

}  // namespace

QxPlacedFaces makePyramidFaces(const QxPyramidValues& v, const Qx3DTMatrix& m)
{
    QxPlacedFaces faces;
    const std::uint32_t rows = v.verticalCount;
    const std::uint32_t n = v.baseCount;
    if (n == 0) {
        return faces;
    }
    if (rows > 0) {
        const PyramidPoints p(v, m);
        for (std::uint32_t k = 0; k < rows; ++k) {
            for (const auto& s : pyramidSides) {
                for (std::uint32_t j = 0; j < n; ++j) {
                    // On the top level, points j and j + 1 both fall on the apex, so a quad there
                    // would have two equal corners; the top row gets triangles instead.
                    if (k + 1 < rows) {
                        faces.addFace({p.side(s[0], s[1], k, j), p.side(s[0], s[1], k, j + 1),
                                       p.side(s[0], s[1], k + 1, j + 1), p.side(s[0], s[1], k + 1, j)});
                    } else {
                        faces.addFace({p.side(s[0], s[1], k, j), p.side(s[0], s[1], k, j + 1),
                                       p.side(s[0], s[1], k + 1, j)});
                    }
                }
            }
        }
    }
    if (v.base) {
        const PyramidPoints p(v, m);
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = 0; j < n; ++j) {
                // Stepping along y before x makes the base face -z, away from an apex at positive
                // height.
                faces.addFace({p.base(i, j), p.base(i + 1, j), p.base(i + 1, j + 1), p.base(i, j + 1)});
            }
        }
    }
    return faces;
}

QxTriangleCorners makePyramidTriangles(const QxPyramidValues& v, const Qx3DTMatrix& m)
{
    QxTriangleCorners out;
    const std::uint32_t rows = v.verticalCount;
    const std::uint32_t n = v.baseCount;
    if (n == 0) {
        return out;
    }
    if (rows > 0) {
        const PyramidPoints p(v, m);
        for (std::uint32_t k = 0; k < rows; ++k) {
            for (const auto& s : pyramidSides) {
                for (std::uint32_t j = 0; j < n; ++j) {
                    const Qx3DPoint s00 = p.side(s[0], s[1], k, j);
                    const Qx3DPoint s01 = p.side(s[0], s[1], k, j + 1);
                    const Qx3DPoint s11 = p.side(s[0], s[1], k + 1, j + 1);
                    const Qx3DPoint s10 = p.side(s[0], s[1], k + 1, j);
                    addSolidTriangle(out, s00, s01, s10);
                    // In the top row s11 and s10 are both the apex, so this triangle has no area;
                    // it still keeps two triangles per cell, as pyramidFaceCount assumes.
                    addSolidTriangle(out, s01, s11, s10);
                }
            }
        }
    }
    if (v.base) {
        const PyramidPoints p(v, m);
        for (std::uint32_t i = 0; i < n; ++i) {
            for (std::uint32_t j = 0; j < n; ++j) {
                const Qx3DPoint b00 = p.base(i, j);
                const Qx3DPoint b10 = p.base(i + 1, j);
                const Qx3DPoint b01 = p.base(i, j + 1);
                addSolidTriangle(out, b00, b10, b01);
                addSolidTriangle(out, b01, b10, p.base(i + 1, j + 1));
            }
        }
    }
    return out;
}

std::uint64_t pyramidFaceCount(const QxPyramidValues& v, QxAddOutputType output)
{
    // Widened to 64 bits before the products, which could overflow 32. With rows = 2, n = 3 and a
    // base: 4·3·2 + 9 = 33 polygons, or 66 triangles.
    const std::uint64_t rows = v.verticalCount;
    const std::uint64_t n = v.baseCount;
    const std::uint64_t cells = 4 * n * rows + (v.base ? n * n : 0);
    return output == QxAddOutputType::triangleMesh ? 2 * cells : cells;
}
