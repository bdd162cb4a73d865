/*
 * Turns a torus's two distances and two counts into placed quadrilaterals or triangles. Both
 * builders fill a TorusGrid with points already transformed by the matrix, then walk its cells, so
 * the two outputs share corner positions and winding. A zero count returns an empty result before
 * the grid is made, because its constructor divides by both counts.
 */
#include "commands/solids/QxTorusGeometry.h"

#include <cmath>

namespace {

// P(i, j): i around the ring, j around the tube, placed.
class TorusGrid {
public:
    TorusGrid(const QxTorusValues& v, const Qx3DTMatrix& m) : ns_(v.tubeCount)
    {
        const double bigRadius = (static_cast<double>(v.outer) + v.inner) * 0.5;
        const double tubeRadius = (static_cast<double>(v.outer) - v.inner) * 0.5;
        // One row and one column more than there are cells, so the builders reach i + 1 and j + 1
        // without wrapping around.
        points_.reserve(static_cast<std::size_t>(v.ringCount + 1) * (ns_ + 1));
        for (std::uint32_t i = 0; i <= v.ringCount; ++i) {
            const double theta = i * solidTwoPi59 / v.ringCount;
            for (std::uint32_t j = 0; j <= ns_; ++j) {
                const double phi = j * solidTwoPi59 / ns_;
                // With inner 7.5 and outer 15, bigRadius is 11.25 and tubeRadius 3.75, so rho
                // stays between 7.5 and 15.
                const double rho = bigRadius + tubeRadius * std::cos(phi);
                points_.push_back(placeSolidPoint(
                    m, {rho * std::cos(theta), rho * std::sin(theta), -tubeRadius * std::sin(phi)}));
            }
        }
    }
    const Qx3DPoint& operator()(std::uint32_t i, std::uint32_t j) const
    {
        // A row is ns_ + 1 points long: with 12 tube cells, P(2, 3) is element 2 * 13 + 3 = 29.
        return points_[static_cast<std::size_t>(i) * (ns_ + 1) + j];
    }

private:
    std::uint32_t ns_;
    std::vector<Qx3DPoint> points_;
};

}  // namespace

QxPlacedFaces makeTorusFaces(const QxTorusValues& v, const Qx3DTMatrix& m)
{
    QxPlacedFaces faces;
    if (v.ringCount == 0 || v.tubeCount == 0) {
        return faces;
    }
    const TorusGrid p(v, m);
    for (std::uint32_t i = 0; i < v.ringCount; ++i) {
        for (std::uint32_t j = 0; j < v.tubeCount; ++j) {
            // The tube angle first leads towards negative z, so with outer above inner this corner
            // order is counter-clockwise seen from outside, before placement. Changing the sign of
            // z or the order alone would turn the faces inside out.
            faces.addFace({p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j)});
        }
    }
    return faces;
}

QxTriangleCorners makeTorusTriangles(const QxTorusValues& v, const Qx3DTMatrix& m)
{
    QxTriangleCorners out;
    if (v.ringCount == 0 || v.tubeCount == 0) {
        return out;
    }
    const TorusGrid p(v, m);
    for (std::uint32_t i = 0; i < v.ringCount; ++i) {
        for (std::uint32_t j = 0; j < v.tubeCount; ++j) {
            // The cell is cut from P(i, j + 1) to P(i + 1, j), and both halves keep the
            // quadrilateral's winding.
            addSolidTriangle(out, p(i, j), p(i, j + 1), p(i + 1, j));
            addSolidTriangle(out, p(i, j + 1), p(i + 1, j + 1), p(i + 1, j));
        }
    }
    return out;
}

std::uint64_t torusFaceCount(const QxTorusValues& v, QxAddOutputType output)
{
    // Widened before multiplying, so the product cannot wrap at 32 bits; 12 by 12 gives 144 cells,
    // or 288 triangles.
    const std::uint64_t cells = std::uint64_t{v.ringCount} * v.tubeCount;
    return output == QxAddOutputType::triangleMesh ? 2 * cells : cells;
}

float rememberedTorusRatio(float inner, float outer, float previousRatio)
{
    const float ratio = inner / outer;
    // A zero outer gives infinity or NaN, and the previous ratio is kept.
    return std::isfinite(ratio) ? ratio : previousRatio;
}
