/*
 * Builds a flat disc either as indexed faces or as loose triangles, both from the same point
 * source, which places the centre and rim points and interpolates the rings between them. The
 * indexed form stores its vertices spoke by spoke with the centre last and finds them by
 * arithmetic; the triangle form repeats shared corners. Both need counts already raised to their
 * minimums, since neither clamps them.
 */
#include "commands/QxDiscGeometry.h"

#include "commands/QxCircularConventions.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// The disc's points: the placed centre and the rim points of every angle,
// with the ring points interpolated between them (ring 0 the centre).
class QxDiscPoints {
public:
    // The ring count must not be 0 here, as it is the divisor of perRing_.
    QxDiscPoints(const QxDiscShape& shape, const Qx3DTMatrix& placement)
        : shape_(shape), rings_(shape.rings), perRing_(1.0 / shape.rings)
    {
        Qx3DTMatrix back;
        makeTranslationMatrix(back, -static_cast<double>(shape.centreX), -static_cast<double>(shape.centreY),
                              -static_cast<double>(shape.centreZ));
        matrix_ = placement * back;
        centre_ = placeLocalPoint(matrix_, shape.centreX, shape.centreY, shape.centreZ);
    }

    const Qx3DPoint& centre() const { return centre_; }

    Qx3DPoint rim(std::uint64_t a) const
    {
        const double theta = divisionAngle(a, static_cast<std::uint64_t>(shape_.around));
        const double radius = shape_.radius;
        return placeLocalPoint(matrix_, shape_.centreX + radius * std::cos(theta),
                               shape_.centreY + radius * std::sin(theta), shape_.centreZ);
    }
    Qx3DPoint ring(const Qx3DPoint& rim, std::int32_t r) const
    {
        return interpolateStep(centre_, rim, r, rings_, perRing_);
    }

private:
    QxDiscShape shape_;
    double rings_;
    double perRing_;
    Qx3DTMatrix matrix_;
    Qx3DPoint centre_;
};

}  // namespace

void raiseDiscCountsToMinimums(QxDiscShape& shape)
{
    shape.around = std::max(shape.around, 3);
    shape.rings = std::max(shape.rings, 1);
}

std::uint64_t discFaceCount(const QxDiscShape& shape, QxAddOutputType type)
{
    // Negative counts become 0 before the unsigned cast, which would otherwise turn them into huge
    // numbers.
    const std::uint64_t n = static_cast<std::uint64_t>(std::max(shape.around, 0));
    const std::uint64_t k = static_cast<std::uint64_t>(std::max(shape.rings, 0));
    // Without this exit 2 * k - 1 would wrap around for k = 0. With 20 around and 3 rings the
    // result is 60 faces or 20 * 5 = 100 triangles.
    if (k == 0)
        return 0;
    return saturatingProduct(n, type == QxAddOutputType::subdivisionSurface ? k : 2 * k - 1);
}

QxIndexedFaces buildDiscSubdivisionFaces(const QxDiscShape& shape, const Qx3DTMatrix& placement)
{
    const QxDiscPoints points(shape, placement);
    const int n = shape.around;
    const int k = shape.rings;
    QxIndexedFaces out;
    out.vertices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(k) + 1);
    for (int a = 0; a < n; ++a) {
        const Qx3DPoint rim = points.rim(static_cast<std::uint64_t>(a));
        for (int r = 1; r <= k; ++r)
            out.vertices.push_back(points.ring(rim, r));
    }
    out.vertices.push_back(points.centre());

    // Valid for r from 1 to k. With k = 3, spoke 2 starts at 6; r = 0 would give 5, the rim of
    // spoke 1, so the centre has its own index.
    const auto index = [k](int a, int r) { return a * k + r - 1; };
    const int centre = n * k;
    for (int i = 0; i < n; ++i) {
        // The last sector returns to spoke 0, so no second set of vertices is made at the full
        // turn.
        const int next = (i + 1) % n;
        for (int r = 1; r < k; ++r)
            out.addFace({index(i, r), index(i, r + 1), index(next, r + 1), index(next, r)});
        out.addFace({index(i, 1), index(next, 1), centre});
    }
    return out;
}

std::vector<Qx3DPoint> buildDiscTriangles(const QxDiscShape& shape, const Qx3DTMatrix& placement)
{
    const QxDiscPoints points(shape, placement);
    const std::uint64_t n = static_cast<std::uint64_t>(shape.around);
    const std::int32_t k = shape.rings;
    std::vector<Qx3DPoint> out;
    for (std::uint64_t i = 0; i < n; ++i) {
        const Qx3DPoint rim0 = points.rim(i);
        const Qx3DPoint rim1 = points.rim(i + 1);
        for (std::int32_t r = 0; r < k; ++r) {
            const Qx3DPoint v00 = points.ring(rim0, r), v10 = points.ring(rim1, r);
            const Qx3DPoint v01 = points.ring(rim0, r + 1), v11 = points.ring(rim1, r + 1);
            // At r = 0 both inner corners are the centre, so this triangle would be degenerate;
            // leaving it out gives the 2k - 1 per sector that discFaceCount reports.
            if (r >= 1)
                out.insert(out.end(), {v10, v00, v11});
            out.insert(out.end(), {v00, v01, v11});
        }
    }
    return out;
}
