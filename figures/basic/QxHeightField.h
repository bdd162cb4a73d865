#pragma once
// A regular grid of single-precision heights placed in the model by an origin,
// three rotation angles and the distances between neighbouring samples: the
// geometry of the height-map figure. Sample (r, c) with height h is the grid
// point (c, r, h); placement maps it to the model.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// rows[r][c]: one array per row so that drawers and renderers walk rows directly.
using QxHeightRows = std::vector<std::vector<float>>;

class QxHeightField : public Qx3DFigure {
public:
    // Empty: no samples, cell sizes 1, angles 0, origin 0, the empty height range.
    QxHeightField();
    QxHeightField(const QxHeightField& other);
    QxHeightField& operator=(const QxHeightField& other);
    ~QxHeightField() override = default;

    // Moves the origin and turns the grid so that its x and height axes follow
    // the matrix; cell sizes and heights never change (a transform never
    // scales a height field). A flat field or one of a single column keeps its
    // angles, as their directions cannot be read back.
    bool transform(const Qx3DTMatrix& m) override;
    // The eight corners of the grid's box (columns and rows at their ends,
    // heights at their extremes), placed, then under m.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Takes the samples (rows of equal length); the counts follow from them.
    // False, nothing changed, when the rows differ in length. No rows, or rows
    // without samples, leave an empty grid.
    bool setData(QxHeightRows newRows);
    // A deep copy of the samples; null for an empty grid.
    std::unique_ptr<QxHeightRows> copyRows() const;
    // Recomputes the height range over every sample (single precision).
    void updateMinMax();
    // Recomputes placement and normal matrix from origin, angles and cell sizes.
    void updateTransform();
    // Distances between neighbouring samples, not extents. False, nothing
    // changed, when either is not positive.
    bool setSize(float cellX, float cellY);
    // Turns the terrain upside down; the range follows without a new scan.
    void negateHeights();
    // Unnormalised normal at a sample in grid units (spacing 1, raw heights):
    // the sum of the quadrant normals around it that lie inside the grid, so
    // z counts the quadrants. Callers pass indexes inside the grid.
    // The unit world tangents of the surface along grid x and grid y at grid
    // coordinates (u, v), each wrapped into [0, 1) (a negative remainder
    // counts as 0): the slopes of the cell around the point carried by the
    // normal matrix; (0, 0, 1) for a tangent of squared length below 1e-6.
    void getSurfaceTangents(double u, double v, Qx3DPoint& alongX, Qx3DPoint& alongY) const;
    std::array<float, 3> getVertexNormal(std::uint32_t r, std::uint32_t c) const;

    // Model position of grid point (c, r, h).
    Qx3DPoint place(double c, double r, double h) const;
    // normalMatrix applied to a grid-unit normal (not normalised).
    Qx3DPoint placeNormal(double x, double y, double z) const;

    // Extents in model units: (columns - 1) sx, (rows - 1) sy, max - min.
    double getExtentX() const;
    double getExtentY() const;
    double getExtentZ() const;
    bool isEmpty() const noexcept { return columnCount == 0 || rowCount == 0; }

    QxHeightRows rows;
    float maxHeight;
    float minHeight;
    std::uint32_t columnCount = 0;
    std::uint32_t rowCount = 0;
    float cellSizeX = 1.0f;
    float cellSizeY = 1.0f;
    // Rotation about x, y and z in radians, composed Rz * Ry * Rx.
    double angles[3] = {0.0, 0.0, 0.0};
    Qx3DPoint origin;
    // T(origin) * R * S(cellSizeX, cellSizeY, 1), upper three rows, row-major.
    std::array<double, 12> placement{};
    // R * S(1 / cellSizeX, 1 / cellSizeY, 1), row-major.
    std::array<double, 9> normalMatrix{};
};
