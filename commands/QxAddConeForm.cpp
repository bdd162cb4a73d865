/*
 * Builds a cone from its rim, its apex and the centre of its base. generateConeFaces places these
 * points in the world, then walks the sectors, interpolating from the rim to the apex for the side
 * and from the rim to the centre for the base. Cells next to the apex or the centre shrink to
 * triangles, which is why the last step of each loop is treated apart. build() takes the shape
 * from the fields and turns whichever list was filled into a figure.
 */
#include "commands/QxAddConeForm.h"

#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double addConeFormFullTurn = 6.28318530717959;

// The k-th of n equal steps from a to b, where k = 0 is a and k = n is b. n must not be 0.
Qx3DPoint addConeFormInterpolate(const Qx3DPoint& a, const Qx3DPoint& b, int n, int k) {
    return (a * static_cast<double>(n - k) + b * static_cast<double>(k)) * (1.0 / n);
}

} // namespace

void generateConeFaces(const QxConeShape& cone, const Qx3DTMatrix& placement, bool subdivision,
                       QxPlacedFaces& faces, std::vector<Qx3DPoint>& triangles) {
    const int n = cone.around;
    const int m = cone.alongSide;
    const int k = cone.rings;
    const Qx3DPoint apex = placePoint(placement, {0, 0, cone.height});
    const Qx3DPoint centre = placePoint(placement, {0, 0, 0});
    std::vector<Qx3DPoint> rim;
    // n + 1 points, the last repeating the first at a full turn, so that sector i can read rim[i +
    // 1] without wrapping. n must not be 0; validate() keeps it at 3 or more.
    for (int i = 0; i <= n; ++i) {
        const double theta = i * addConeFormFullTurn / n;
        rim.push_back(placePoint(placement, {cone.radius * std::cos(theta), cone.radius * std::sin(theta), 0}));
    }
    // j = 0 is the rim and j = m the apex. With m = 4, j = 1 lies a quarter of the way up, at
    // three quarters of the radius.
    auto side = [&](int i, int j) { return addConeFormInterpolate(rim[static_cast<std::size_t>(i)], apex, m, j); };
    auto bottom = [&](int i, int e) { return addConeFormInterpolate(rim[static_cast<std::size_t>(i)], centre, k, e); };
    auto addTriangle = [&](const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            if (subdivision) {
                if (j < m - 1)
                    faces.addFace({side(i, j), side(i + 1, j), side(i + 1, j + 1), side(i, j + 1)});
                else
                    faces.addFace({side(i, m - 1), side(i + 1, m - 1), apex});
            } else {
                // In the top row side(i, j + 1) is the apex, so this triangle fills the cell. A
                // second one there would have two corners at the apex and no area.
                addTriangle(side(i, j), side(i + 1, j), side(i, j + 1));
                if (j < m - 1)
                    addTriangle(side(i + 1, j), side(i + 1, j + 1), side(i, j + 1));
            }
        }
        if (!cone.base)
            continue;
        for (int e = 0; e < k; ++e) {
            if (subdivision) {
                // The base runs inward first and then around, the reverse of the side's order, so
                // that with a positive height its faces look down, away from the solid.
                if (e < k - 1)
                    faces.addFace({bottom(i, e), bottom(i, e + 1), bottom(i + 1, e + 1), bottom(i + 1, e)});
                else
                    faces.addFace({bottom(i, k - 1), centre, bottom(i + 1, k - 1)});
            } else {
                // In the innermost ring both inner corners are the centre, so this triangle would
                // have no area. With k = 3 a sector gets 2 + 2 + 1 = 5 base triangles.
                if (e < k - 1)
                    addTriangle(bottom(i, e), bottom(i, e + 1), bottom(i + 1, e + 1));
                addTriangle(bottom(i, e), bottom(i + 1, e + 1), bottom(i + 1, e));
            }
        }
    }
}

QxAddConeForm::QxAddConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 192, u"円錐の追加", u"円錐の追加") {
    addZeroRealFields({originX, originY, originZ, angleX, angleY, angleZ});
    addField(radius, QxAddFieldKind::real, 10.0, 1e-6);
    addField(height, QxAddFieldKind::real, 20.0);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12.0, 3.0);
    addField(alongSide, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(base, QxAddFieldKind::check, 1.0);
    open();
}

QxConeShape QxAddConeForm::shape() const {
    return {value(radius), value(height), intValue(around), intValue(alongSide), intValue(rings), checked(base)};
}

void QxAddConeForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(radius, std::min(size[0], size[1]) / 2);
    setValue(height, size[2]);
    // The base at the bottom of the cursor's box.
    constexpr double degreesToRadians = 0.0174532925199433;
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, value(angleX) * degreesToRadians, value(angleY) * degreesToRadians,
                       value(angleZ) * degreesToRadians);
    // The offset is turned by the rotation alone, since it is a direction and not a position. A
    // height of 20 with zero angles gives (0, 0, -10). Angles and height are read back from the
    // fields, so they must be set before this point.
    const Qx3DPoint shift = placePoint(rotation, {0, 0, -value(height) / 2});
    setValue(originX, value(originX) + static_cast<float>(shift.x));
    setValue(originY, value(originY) + static_cast<float>(shift.y));
    setValue(originZ, value(originZ) + static_cast<float>(shift.z));
}

std::u16string QxAddConeForm::validate() {
    // Two sectors would enclose no volume, as the rim would collapse to a line.
    if (intValue(around) < 3)
        return u"分割数は、3以上の値を指定して下さい。";
    return {};
}

std::uint64_t QxAddConeForm::faceCount() const {
    const auto n = static_cast<std::uint64_t>(std::max(intValue(around), 0));
    const auto m = static_cast<std::uint64_t>(std::max(intValue(alongSide), 0));
    // Without the base its rings add nothing. As a subdivision surface, 12 sectors with m = k = 1
    // give 12 * (1 + 1) = 24 faces.
    const auto k = checked(base) ? static_cast<std::uint64_t>(std::max(intValue(rings), 0)) : 0;
    return outputType == QxAddOutputType::subdivisionSurface ? n * (m + k) : 2 * n * (m + k);
}

std::unique_ptr<QxModelFigure> QxAddConeForm::build() {
    const bool subdivision = outputType == QxAddOutputType::subdivisionSurface;
    QxPlacedFaces faces;
    std::vector<Qx3DPoint> triangles;
    generateConeFaces(shape(), placementMatrix(), subdivision, faces, triangles);
    if (subdivision)
        return makeSubdivisionFigure(faces, material);
    return makeTriangleMeshFigure(triangles, material);
}
