/*
 * Turns five random draws into a rough height grid and builds a figure from a rectangular part of
 * it. The grid's side is a power of two cells, so it can be larger than the wanted divisions, and
 * the draws shift both the noise and the window. Both figure makers read the finished terrain
 * through that window, so they must be given the values it was generated from; larger counts could
 * read past the grid.
 */
#include "commands/QxFractalTerrain.h"

#include "commands/QxAddFigureForm.h" // placePoint
#include "commands/QxAddFigureRoads.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "geometry/QxSignedNoise.h"

#include <algorithm>

QxFractalDraws drawFractalOffsets(QxTerrainDraws& draws) {
    QxFractalDraws d;
    // Each call advances the generator, so changing the order of these statements gives another
    // terrain for the same seed.
    d.noiseZ = draws.next();
    d.noiseX = draws.next();
    d.noiseY = draws.next();
    d.windowColumn = draws.next();
    d.windowRow = draws.next();
    return d;
}

int fractalGridExponent(int columns, int rows) {
    const std::int64_t larger = std::max(columns, rows);
    int p = 0;
    // 20 by 20 divisions give p = 5, as 16 is too few and 32 enough. The 64-bit shift lets the
    // loop end even for the largest int, at p = 31.
    while ((std::int64_t{1} << p) < larger)
        ++p;
    return p;
}

std::uint64_t fractalGridSampleCount(int columns, int rows) {
    // Computed in 64 bits and without allocating, so a caller can judge the size first; p = 5
    // gives 33 * 33 = 1089.
    const std::uint64_t side = (std::uint64_t{1} << fractalGridExponent(columns, rows)) + 1;
    return side * side;
}

namespace {

// The integer part of draw × room / 32767, held to 0 … room.
int fractalWindowStart(int draw, int room) {
    // Widened before multiplying, since draw * room can exceed an int. A draw of 16384 with room
    // 12 gives 196608 / 32767 = 6.
    const std::int64_t start = static_cast<std::int64_t>(draw) * room / QxTerrainDraws::maximum;
    return static_cast<int>(std::clamp<std::int64_t>(start, 0, std::max(room, 0)));
}

} // namespace

QxFractalTerrain generateFractalTerrain(const QxFractalTerrainValues& values, const QxFractalDraws& draws) {
    QxFractalTerrain terrain;
    const int p = fractalGridExponent(values.columns, values.rows);
    const int n = (1 << p) + 1;
    terrain.exponent = p;
    terrain.size = n;
    terrain.heights.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);

    const float scale = static_cast<float>(QxTerrainDraws::maximum);
    const float z0 = static_cast<float>(draws.noiseZ) / scale;
    const float x0 = static_cast<float>(draws.noiseX) / scale;
    const float y0 = static_cast<float>(draws.noiseY) / scale;
    float step = 1.0f / static_cast<float>(1 << p);
    float amplitude = 0.75f * values.sizeZ;
    // With p = 0 no octave runs and the heights stay 0 until the floor is applied. Size z 20 and p
    // = 5 give amplitudes 15, 7.5, 3.75, 1.875 and 0.9375.
    for (int octave = 0; octave < p; ++octave) {
        float* cell = terrain.heights.data();
        for (int j = 0; j < n; ++j) {
            const float y = static_cast<float>(j) * step + y0;
            for (int k = 0; k < n; ++k)
                *cell++ += amplitude * perlinNoise3(static_cast<float>(k) * step + x0, y, z0);
        }
        amplitude *= 0.5f;
        step *= 2.17f;
    }

    // The base height is not added to the terrain; it just sets this lower limit, 8 - 10 = -2 with
    // the defaults.
    const float floor = values.baseHeight - 0.5f * values.sizeZ;
    for (float& h : terrain.heights)
        if (h <= floor)
            h = floor;

    // A window of columns cells needs columns + 1 samples; this room lets the last one reach at
    // most index 2^p, the grid's last column.
    terrain.windowColumn = fractalWindowStart(draws.windowColumn, (1 << p) - values.columns);
    terrain.windowRow = fractalWindowStart(draws.windowRow, (1 << p) - values.rows);
    return terrain;
}

namespace {

// Local x of column c and y of row r of the window.
struct FractalWindowFrame {
    double left;
    double bottom;
    double cellX;
    double cellY;

    explicit FractalWindowFrame(const QxFractalTerrainValues& v)
        : left(-static_cast<double>(v.sizeX) / 2), bottom(-static_cast<double>(v.sizeY) / 2),
          cellX(static_cast<double>(v.sizeX) / v.columns), cellY(static_cast<double>(v.sizeY) / v.rows) {}
    double x(int c) const { return left + c * cellX; }
    double y(int r) const { return bottom + r * cellY; }
};

} // namespace

std::unique_ptr<QxModelFigure> makeFractalMeshFigure(const QxFractalTerrain& terrain,
                                                     const QxFractalTerrainValues& values,
                                                     const Qx3DTMatrix& placement, QxMaterial* material) {
    const FractalWindowFrame frame(values);
    const auto corner = [&](int c, int r) {
        const double h = terrain.height(terrain.windowRow + r, terrain.windowColumn + c);
        return placePoint(placement, Qx3DPoint(frame.x(c), frame.y(r), h));
    };
    std::vector<Qx3DPoint> corners;
    corners.reserve(static_cast<std::size_t>(values.columns) * static_cast<std::size_t>(values.rows) * 6);
    for (int c = 0; c < values.columns; ++c)
        for (int r = 0; r < values.rows; ++r) {
            const Qx3DPoint a = corner(c, r);
            const Qx3DPoint b = corner(c + 1, r);
            const Qx3DPoint cc = corner(c, r + 1);
            const Qx3DPoint d = corner(c + 1, r + 1);
            // Both triangles share the diagonal from b to cc and have the same winding, so they
            // face the same way.
            corners.insert(corners.end(), {a, b, cc, cc, b, d});
        }
    QxTriangleMeshFinish flat;
    flat.smoothDrawing = false;
    return makeTriangleMeshFigure(corners, material, flat);
}

std::unique_ptr<QxModelFigure> makeFractalHeightMapFigure(const QxFractalTerrain& terrain,
                                                          const QxFractalTerrainValues& values,
                                                          const Qx3DTMatrix& placement,
                                                          const double worldAngles[3], QxMaterial* material) {
    const FractalWindowFrame frame(values);
    QxHeightRows rows(static_cast<std::size_t>(values.rows) + 1);
    for (int r = 0; r <= values.rows; ++r) {
        const float* first = &terrain.heights[static_cast<std::size_t>(terrain.windowRow + r) *
                                                  static_cast<std::size_t>(terrain.size) +
                                              static_cast<std::size_t>(terrain.windowColumn)];
        rows[static_cast<std::size_t>(r)].assign(first, first + values.columns + 1);
    }
    auto field = std::make_unique<QxHeightField>();
    if (frame.cellX > 0.0 && frame.cellY > 0.0)
        field->setSize(static_cast<float>(frame.cellX), static_cast<float>(frame.cellY));
    field->setData(std::move(rows));
    std::copy(worldAngles, worldAngles + 3, field->angles);
    field->updateTransform();
    // The corner is rotated by the placement, the rest of the field by its angles, so both
    // arguments must describe the same rotation.
    field->origin = placePoint(placement, Qx3DPoint(frame.left, frame.bottom, 0.0));
    field->updateTransform();

    auto figure = std::make_unique<QxHeightFieldFigure>();
    figure->smooth = true;
    figure->setMaterial(material);
    // release() empties the pointer, so the field has to be fully set up before this line.
    figure->setShape(field.release());
    return figure;
}
