/*
 * Collects the settings of a fractal mountain and builds it either as a triangle mesh or as a
 * height map, depending on a check box rather than the common output type. The base class drives
 * it: open() fills the fields, and accept() calls validate(), faceCount() and build() in that
 * order. terrainValues() gives the last two the same view of the fields.
 */
#include "commands/QxAddFractalMountainForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxWaitCursorScope.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr double fractalDegreesToRadians = 0.0174532925199433;

} // namespace

QxAddFractalMountainForm::QxAddFractalMountainForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 253, u"フラクタル山の追加", u"フラクタル山の追加", false),
      clock(&QxAddFractalMountainForm::secondsNow) {
    const QxFractalTerrainValues defaults;
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(sizeX, QxAddFieldKind::real, defaults.sizeX);
    addField(sizeY, QxAddFieldKind::real, defaults.sizeY);
    addField(sizeZ, QxAddFieldKind::real, defaults.sizeZ);
    addField(columns, QxAddFieldKind::nonNegativeInteger, defaults.columns, 1.0);
    addField(rows, QxAddFieldKind::nonNegativeInteger, defaults.rows, 1.0);
    // Read as a number whatever its edit lets through.
    addField(baseHeight, QxAddFieldKind::real, defaults.baseHeight);
    addField(triangleMesh, QxAddFieldKind::check, 0.0);
    // Comes last because a visible cursor makes it call applyCursorPlacement, which writes the
    // size and base height fields declared above.
    open();
}

std::uint32_t QxAddFractalMountainForm::secondsNow() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

QxFractalTerrainValues QxAddFractalMountainForm::terrainValues() const {
    QxFractalTerrainValues v;
    v.sizeX = static_cast<float>(value(sizeX));
    v.sizeY = static_cast<float>(value(sizeY));
    v.sizeZ = static_cast<float>(value(sizeZ));
    v.columns = intValue(columns);
    v.rows = intValue(rows);
    v.baseHeight = static_cast<float>(value(baseHeight));
    return v;
}

void QxAddFractalMountainForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                    const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // These replace remembered sizes too. The base height follows the z size: 50 gives 20.
    setValue(sizeX, size[0]);
    setValue(sizeY, size[1]);
    setValue(sizeZ, size[2]);
    setValue(baseHeight, 0.4 * size[2]);
}

// Mends instead of refusing: a count of 0 becomes 1 before accept() checks the ranges.
std::u16string QxAddFractalMountainForm::validate() {
    for (const int id : {columns, rows})
        if (intValue(id) < 1)
            setValue(id, 1);
    return {};
}

std::uint64_t QxAddFractalMountainForm::faceCount() const {
    const QxFractalTerrainValues v = terrainValues();
    const std::uint64_t samples = fractalGridSampleCount(v.columns, v.rows);
    // Widened before multiplying: 50000 by 50000 cells make 5000000000 triangles, more than 32
    // bits hold.
    const std::uint64_t triangles =
        checked(triangleMesh) ? 2 * static_cast<std::uint64_t>(v.columns) * static_cast<std::uint64_t>(v.rows) : 0;
    // The larger number counts, so the grid is limited even when no triangles are asked for.
    return std::max(samples, triangles);
}

std::unique_ptr<QxModelFigure> QxAddFractalMountainForm::build() {
    const QxWaitCursorScope waiting(document().prompts());
    const QxFractalTerrainValues v = terrainValues();
    // A null clock falls back on secondsNow.
    QxTerrainDraws draws(clock ? clock() : secondsNow());
    const QxFractalTerrain terrain = generateFractalTerrain(v, drawFractalOffsets(draws));
    const Qx3DTMatrix placement = placementMatrix();
    if (checked(triangleMesh))
        return makeFractalMeshFigure(terrain, v, placement, material);
    // The mesh needs only the placement matrix, but the height map also takes angles, so they are
    // turned to radians and then converted in place from user to world coordinates.
    double angles[3] = {value(angleX) * fractalDegreesToRadians, value(angleY) * fractalDegreesToRadians,
                        value(angleZ) * fractalDegreesToRadians};
    document().ucsToWorldAngles(angles);
    return makeFractalHeightMapFigure(terrain, v, placement, angles, material);
}
