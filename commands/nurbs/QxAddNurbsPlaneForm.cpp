/*
 * Builds a flat rectangle as an open surface over a regular grid of control points. The fields
 * give the size and the divisions, validate raises small counts, faceCount reports the grid's
 * size, and makeSurface places the four corners and has the grid, knots and degrees made from the
 * same counts.
 */
#include "commands/nurbs/QxAddNurbsPlaneForm.h"

#include "nurbs/QxNurbsPrimitiveNets.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>

QxAddNurbsPlaneForm::QxAddNurbsPlaneForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsPlacedForm(document, views, 493, u"平面（曲面で表現）の追加", u"平面の追加") {
    addPlacedRectangleFields(width, length, countX, countY);
    open();
}

// The cursor supplies only placement and size; the division counts keep their values.
void QxAddNurbsPlaneForm::applyCursorValues(const double centre[3], const double angles[3], const double size[3]) {
    QxAddNurbsPlacedForm::applyCursorValues(centre, angles, size);
    setValue(width, size[0]);
    setValue(length, size[1]);
}

// The raised count is written back into the field, so later readers such as faceCount see it too.
std::u16string QxAddNurbsPlaneForm::validate() {
    // A count typed as 0 and confirmed with Enter: the grid needs a division.
    for (const int id : {countX, countY})
        if (value(id) < 1.0)
            setValue(id, 1.0);
    return {};
}

// Counts control points, not faces: 4 × 3 divisions give 5 × 4 = 20. The 64-bit type keeps the
// product of large counts from wrapping.
std::uint64_t QxAddNurbsPlaneForm::faceCount() const {
    const auto nx = static_cast<std::uint64_t>(value(countX));
    const auto ny = static_cast<std::uint64_t>(value(countY));
    return (nx + 1) * (ny + 1);
}

std::unique_ptr<QxNurbsSurface> QxAddNurbsPlaneForm::makeSurface() const {
    // Clamped again because this method is public and can be called without validate having run.
    const auto nx = static_cast<unsigned>(std::max(1.0, value(countX)));
    const auto ny = static_cast<unsigned>(std::max(1.0, value(countY)));
    const double w = static_cast<float>(value(width));
    const double h = static_cast<float>(value(length));
    const Qx3DTMatrix m = placementMatrix();
    // Corner order matters to the grid: a to b runs along the width, a to c along the length. For
    // 20 × 10 the corners before placement are a (-10, -5), b (10, -5), c (-10, 5) and d (10, 5).
    const Qx3DPoint a = placePoint(m, {-w / 2, -h / 2, 0});
    const Qx3DPoint b = placePoint(m, {w / 2, -h / 2, 0});
    const Qx3DPoint c = placePoint(m, {-w / 2, h / 2, 0});
    const Qx3DPoint d = placePoint(m, {w / 2, h / 2, 0});
    // n divisions need n + 1 control points, and the knots and degree must come from the same n: 1
    // division gives 2 points of degree 1, 5 divisions give 6 points of degree 3.
    return std::make_unique<QxNurbsSurface>(nurbsPlaneKnots(nx), nurbsPlaneKnots(ny), static_cast<int>(nx + 1),
                                            static_cast<int>(ny + 1), nurbsPlaneGrid(a, b, c, d, nx, ny),
                                            nurbsPlaneDegree(nx), nurbsPlaneDegree(ny), false, false, true, 0.1);
}

std::unique_ptr<QxModelFigure> QxAddNurbsPlaneForm::build() {
    std::unique_ptr<QxNurbsSurface> surface = makeSurface();
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setMaterial(material);
    figure->setShape(surface.release());
    return figure;
}
