#pragma once
// The geometry of a text figure: lines of text in a font, laid out flat in a
// local plane, scaled from font units (pixels of the font) to model units,
// turned by three angles and placed at an origin. The box spans [0, width]
// x [0, height] shifted by the alignments; placement = T(origin) Rz Ry Rx.

#include "figures/basic/QxFontRecord.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxNurbsCurve;
class QxPointList;
class QxFontFace;

// The lines of a text: cut at every LF; a CR directly before the LF belongs
// to no line. The text after the last LF is the last line (possibly empty).
std::vector<std::u16string> splitTextLines(const std::u16string& text);

// Flatness of the glyph curves flattened for outline polylines, font units.
constexpr double kGlyphFlatness = 0.1;

class QxTextShape : public Qx3DFigure {
public:
    QxTextShape();
    QxTextShape(const QxTextShape&) = default;
    QxTextShape& operator=(const QxTextShape&) = default;
    ~QxTextShape() override = default;

    // Moves the origin and turns the axes by m; width and height follow the
    // lengths of the new x and y axes, scale does not. The angles stay when
    // they cannot be recovered (degenerate or parallel axes).
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    void setOrigin(const Qx3DPoint& p);
    // The box covers the request in both directions, keeping the proportions.
    void setSize(double w, double h);
    void setWidth(double w);
    void setHeight(double h);
    // width, height = measured extent x scale (after a text or font change).
    void updateSize();
    void updateTransform();

    // The text's extent in font units: the widest line (plus the C width of
    // its last character) and the sum of the line heights, each rounded up to
    // whole pixels. An empty line measures as "l".
    void measureText(double& measuredWidth, double& measuredHeight,
                     const QxFontRecord* otherFont = nullptr) const;

    // The four corners (x min, y min), (x max, y min), (x min, y max),
    // (x max, y max) placed in the model.
    void getCorners(double x[4], double y[4], double z[4]) const;
    // The local box: x over [x0, x1], y over [y0, y1].
    void getLocalBox(double& x0, double& x1, double& y0, double& y1) const;
    // A local point (x, y, 0) placed in the model.
    Qx3DPoint place(double x, double y) const;

    // One rectangle per line (corners in the order above).
    void getLineRectangles(std::vector<std::u16string>& lines,
                           std::vector<std::array<double, 4>>& xs,
                           std::vector<std::array<double, 4>>& ys,
                           std::vector<std::array<double, 4>>& zs) const;

    // One cubic curve per glyph contour; one list per line that has outlines,
    // the last line first.
    std::vector<std::vector<std::unique_ptr<QxNurbsCurve>>> makeOutlineCurves() const;
    // Flattened contours, one point list per character group; lists as above.
    std::vector<std::vector<std::unique_ptr<QxPointList>>> makeOutlinePolylines() const;

    std::u16string text;
    QxFontRecord font;
    double scale = 1.0;
    double width = 0.0;
    double height = 0.0;
    std::uint8_t horizontalAlign = 0;
    std::uint8_t verticalAlign = 0;
    double angles[3] = {0.0, 0.0, 0.0};
    Qx3DPoint origin;
    // Rows of the 3 x 4 placement: columns are the x, y, z axes and the origin.
    double placement[3][4] = {};

private:
    struct GlyphLine;
    // The contours of every line in font units (y up), last line first.
    std::vector<GlyphLine> collectGlyphLines(bool withCharacterStarts) const;
    Qx3DPoint placeOutlinePoint(const double a[3][4], double x, double y) const;
    void outlineMatrix(double a[3][4]) const;
};
