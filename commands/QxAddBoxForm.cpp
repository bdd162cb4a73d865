/*
 * Turns a box given by sizes and divisions into faces in world coordinates. build() reads the
 * fields, then generateBoxFaces places the eight corners once and interpolates the grid of each
 * side between them. outputType decides whether the quad list or the triangle list is filled, and
 * faceCount() tests the same value, so the two must change together. validate() refuses counts
 * below 1, which would leave sides without cells.
 */
#include "commands/QxAddBoxForm.h"

#include "figures/core/QxModelFigure.h"

namespace {

// Corners X, Y, W, B of each side and its cell counts E, D as axes of the
// divisions (0 x, 1 y, 2 z).
struct BoxSide {
    int x, y, w, b;
    int alongE, alongD;
};
// Corner numbers are bit masks: bit 0 is +x, bit 1 +y, bit 2 +z. The order of the corners fixes
// the winding: a cell on the first side runs 3, 1, 0, 2, counter-clockwise seen from -z, so with
// positive sizes its normal points out of the box. Exchanging x with y and w with b would turn a
// side inward.
constexpr BoxSide boxSides[6] = {
    {3, 2, 1, 0, 0, 1}, {6, 7, 4, 5, 0, 1}, {6, 4, 2, 0, 1, 2},
    {5, 7, 1, 3, 1, 2}, {4, 5, 0, 1, 0, 2}, {7, 6, 3, 2, 0, 2},
};

// Point k of n equal steps from a to b: n = 4, k = 1 gives 0.75a + 0.25b. n must not be 0.
Qx3DPoint interpolate(const Qx3DPoint& a, const Qx3DPoint& b, int n, int k)
{
    return (a * static_cast<double>(n - k) + b * static_cast<double>(k)) * (1.0 / n);
}

} // namespace

void generateBoxFaces(const double size[3], const int divisions[3], const Qx3DTMatrix& placement, bool quads,
                      QxPlacedFaces& faces, std::vector<Qx3DPoint>& triangles)
{
    Qx3DPoint corners[8];
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the signs: k = 5 is the corner (+x, -y, +z).
        const Qx3DPoint local((k & 1) ? size[0] / 2 : -size[0] / 2, (k & 2) ? size[1] / 2 : -size[1] / 2,
                              (k & 4) ? size[2] / 2 : -size[2] / 2);
        corners[k] = placePoint(placement, local);
    }
    for (const BoxSide& side : boxSides) {
        const int e = divisions[side.alongE];
        const int d = divisions[side.alongD];
        // i steps along the edges x-y and w-b, j steps across from the first edge to the second.
        auto grid = [&](int i, int j) {
            const Qx3DPoint v = interpolate(corners[side.x], corners[side.y], e, i);
            const Qx3DPoint u = interpolate(corners[side.w], corners[side.b], e, i);
            return interpolate(v, u, d, j);
        };
        for (int j = 0; j < d; ++j) {
            for (int i = 0; i < e; ++i) {
                const Qx3DPoint p00 = grid(i, j);
                const Qx3DPoint p01 = grid(i, j + 1);
                const Qx3DPoint p11 = grid(i + 1, j + 1);
                const Qx3DPoint p10 = grid(i + 1, j);
                if (quads) {
                    faces.addFace({p00, p01, p11, p10});
                } else {
                    // Both halves share the diagonal p01-p10 and keep the winding of the quad.
                    triangles.insert(triangles.end(), {p00, p01, p10, p10, p01, p11});
                }
            }
        }
    }
}

QxAddBoxForm::QxAddBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 174, u"直方体の追加", u"直方体の追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    for (const int id : {sizeX, sizeY, sizeZ})
        addField(id, QxAddFieldKind::real, 20.0);
    for (const int id : {divisionsX, divisionsY, divisionsZ})
        addField(id, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    open();
}

void QxAddBoxForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(sizeX, size[0]);
    setValue(sizeY, size[1]);
    setValue(sizeZ, size[2]);
}

std::u16string QxAddBoxForm::validate()
{
    if (intValue(divisionsX) < 1 || intValue(divisionsY) < 1 || intValue(divisionsZ) < 1)
        return u"分割数は、0より大きな値を入力して下さい。";
    return {};
}

std::uint64_t QxAddBoxForm::faceCount() const
{
    // Widened before multiplying, so that large counts do not overflow int. Divisions 2, 3, 4 give
    // 2 * (6 + 12 + 8) = 52 cells: 52 quads or 104 triangles.
    const auto nx = static_cast<std::uint64_t>(intValue(divisionsX));
    const auto ny = static_cast<std::uint64_t>(intValue(divisionsY));
    const auto nz = static_cast<std::uint64_t>(intValue(divisionsZ));
    const std::uint64_t cells = 2 * (nx * ny + ny * nz + nx * nz);
    return outputType == QxAddOutputType::subdivisionSurface ? cells : 2 * cells;
}

std::unique_ptr<QxModelFigure> QxAddBoxForm::build()
{
    const double size[3] = {value(sizeX), value(sizeY), value(sizeZ)};
    const int divisions[3] = {intValue(divisionsX), intValue(divisionsY), intValue(divisionsZ)};
    const bool quads = outputType == QxAddOutputType::subdivisionSurface;
    QxPlacedFaces faces;
    std::vector<Qx3DPoint> triangles;
    generateBoxFaces(size, divisions, placementMatrix(), quads, faces, triangles);
    if (quads)
        return makeSubdivisionFigure(faces, material);
    return makeTriangleMeshFigure(triangles, material);
}
