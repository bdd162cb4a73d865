/*
 * Measures lines of text with a font face, keeps a scaled box for them and places that box and the
 * glyph outlines in the model. The chain starts with splitTextLines; measureText gives the extent
 * in font units, and the size setters derive scale, width and height from it. The origin and
 * angles are the source of placement, so code that changes them directly must call
 * updateTransform, just as a new text or font needs updateSize. Rectangles go through place in
 * model units, while outlines go through outlineMatrix and placeOutlinePoint, which apply the
 * scale themselves.
 */
#include "figures/basic/QxTextShape.h"

#include "figures/basic/QxFontFace.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointList.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole pixels, as the platform's text extents are; the small allowance keeps
// exact integers from rounding up.
double roundUpPixels(double v) {
    // 12.00000001 gives 12, while 12.3 gives 13.
    return std::ceil(v - 1e-7);
}

// Width of one line: the advances plus |C| of the last character.
double measureLineWidth(QxFontFace& face, const std::u16string& line) {
    // The substitute for an empty line gives it a width and makes sure that the loop below fills
    // m.
    const std::u32string chars = toCodePoints(line.empty() ? std::u16string(u"l") : line);
    double cx = 0.0;
    QxGlyphMetrics m;
    for (char32_t ch : chars) {
        face.getGlyphMetrics(ch, m);
        cx += m.advance;
    }
    // m holds the last character's widths.
    cx += std::fabs(m.c);
    // Advances 7 and 8 with a last c of -1.5 add up to 16.5 and return 17.
    return roundUpPixels(cx);
}

void growBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ,
             double x, double y, double z) {
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    maxZ = std::max(maxZ, z);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    minZ = std::min(minZ, z);
}

// Number of chords that keep a cubic within `flatness` of its polygon: the
// uniform subdivision error is at most 3/4 L / n^2, L the largest second
// difference of the control points.
int chordCount(double x0, double y0, const QxGlyphEdge& e) {
    // The differences are taken in font units, so the number of chords does not depend on the
    // text's scale.
    const double ax = x0 - 2.0 * e.c1x + e.c2x, ay = y0 - 2.0 * e.c1y + e.c2y;
    const double bx = e.c1x - 2.0 * e.c2x + e.x, by = e.c1y - 2.0 * e.c2y + e.y;
    const double l = std::max(std::hypot(ax, ay), std::hypot(bx, by));
    const double n = std::ceil(std::sqrt(0.75 * l / kGlyphFlatness));
    // L = 40 gives sqrt(300), so 18 chords. A straight, evenly spaced cubic has L = 0 and still
    // needs one chord. Above an L of about 8738 the limit of 256 decides and the flatness is no
    // longer kept.
    return static_cast<int>(std::clamp(n, 1.0, 256.0));
}

// Joins cubic pieces into one curve. The points must be a start point followed by three per piece,
// 3n + 1 in all; a lone start point, from a contour without edges, returns null.
std::unique_ptr<QxNurbsCurve> buildCubicCurve(const std::vector<Qx3DPoint>& points) {
    const int n = static_cast<int>(points.size()) / 3;
    if (n < 1)
        return nullptr;
    std::vector<double> knots(4, 0.0);
    // Each inner knot is tripled, which makes the curve pass through the joints and keeps every
    // piece an independent cubic. Two pieces give 0 0 0 0, 1/2 three times, 1 1 1 1: eleven knots
    // for seven control points.
    for (int k = 1; k < n; ++k)
        for (int r = 0; r < 3; ++r)
            knots.push_back(static_cast<double>(k) / n);
    knots.insert(knots.end(), 4, 1.0);
    std::vector<Qx4DPoint> controls;
    const std::size_t used = static_cast<std::size_t>(3 * n + 1);
    controls.reserve(used);
    for (std::size_t i = 0; i < used; ++i)
        controls.emplace_back(points[i].x, points[i].y, points[i].z, 1.0);
    return std::make_unique<QxNurbsCurve>(std::move(knots), 3, std::move(controls), false, true,
                                          0.1);
}

} // namespace

// One text line's contours in font units; characterStarts stays empty unless it was asked for.
struct QxTextShape::GlyphLine {
    std::vector<QxGlyphContour> contours;
    std::vector<float> characterStarts;
};

// The result has at least one line: an empty text gives one empty line, and "a\r\nb\n" gives "a",
// "b" and an empty line. A CR without an LF after it stays in its line.
std::vector<std::u16string> splitTextLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n')
            continue;
        std::size_t end = i;
        // The test against start keeps an LF at the very beginning from reading before the text.
        if (end > start && text[end - 1] == u'\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = i + 1;
    }
    lines.emplace_back(text, start, text.size() - start);
    return lines;
}

QxTextShape::QxTextShape() : font(makeDefaultFontRecord()) {
    // placement starts as zeros, which would collapse the box into a single point.
    updateTransform();
}

void QxTextShape::updateTransform() {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles[0], angles[1], angles[2]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            placement[i][j] = r(i, j);
    placement[0][3] = origin.x;
    placement[1][3] = origin.y;
    placement[2][3] = origin.z;
}

void QxTextShape::setOrigin(const Qx3DPoint& p) {
    origin = p;
    updateTransform();
}

// otherFont allows a trial measurement without touching the shape. A font that gives no valid face
// measures 0 by 0.
void QxTextShape::measureText(double& measuredWidth, double& measuredHeight,
                              const QxFontRecord* otherFont) const {
    measuredWidth = 0.0;
    measuredHeight = 0.0;
    QxFontFace face(otherFont != nullptr ? *otherFont : font);
    if (!face.isValid())
        return;
    // Rounding comes before summing: three lines of 15.2 measure 48, not 46.
    const double lineHeight = roundUpPixels(face.getLineHeight());
    for (const std::u16string& line : splitTextLines(text)) {
        measuredWidth = std::max(measuredWidth, measureLineWidth(face, line));
        measuredHeight += lineHeight;
    }
}

void QxTextShape::setSize(double w, double h) {
    double mw = 0.0, mh = 0.0;
    measureText(mw, mh);
    // The larger ratio wins, so the box covers both requests: a measured 100 x 20 asked to be 200
    // x 60 has ratios 2 and 3 and becomes 300 x 60. The lower limit of 1 avoids a division by zero
    // when nothing could be measured.
    scale = std::max(w / std::max(mw, 1.0), h / std::max(mh, 1.0));
    width = mw * scale;
    height = mh * scale;
}

void QxTextShape::setWidth(double w) {
    double mw = 0.0, mh = 0.0;
    measureText(mw, mh);
    // A measured 100 x 20 set to width 50 gets scale 0.5 and height 10.
    scale = w / std::max(mw, 1.0);
    width = w;
    height = mh * scale;
}

void QxTextShape::setHeight(double h) {
    double mw = 0.0, mh = 0.0;
    measureText(mw, mh);
    scale = h / std::max(mh, 1.0);
    height = h;
    width = mw * scale;
}

void QxTextShape::updateSize() {
    double mw = 0.0, mh = 0.0;
    measureText(mw, mh);
    // The scale is kept, so a longer text widens the box instead of shrinking its letters.
    width = mw * scale;
    height = mh * scale;
}

bool QxTextShape::transform(const Qx3DTMatrix& m) {
    // The axes are read from placement, which must therefore match the current angles.
    const Qx3DPoint axisX(placement[0][0], placement[1][0], placement[2][0]);
    const Qx3DPoint axisY(placement[0][1], placement[1][1], placement[2][1]);
    const Qx3DPoint axisZ(placement[0][2], placement[1][2], placement[2][2]);
    const Qx3DPoint newOrigin = origin.transformed(m);
    // Subtracting the moved origin removes the translation, leaving only how m turns and stretches
    // the axis. The old origin is needed until all three axes are done.
    const Qx3DPoint newX = (origin + axisX).transformed(m) - newOrigin;
    const Qx3DPoint newY = (origin + axisY).transformed(m) - newOrigin;
    const Qx3DPoint newZ = (origin + axisZ).transformed(m) - newOrigin;
    origin = newOrigin;
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (getFrameRotationAngles(newX, newZ, ax, ay, az)) {
        angles[0] = ax;
        angles[1] = ay;
        angles[2] = az;
    }
    // The old axes have length 1, so the new length is the stretch factor: 2 along x doubles the
    // width.
    width *= newX.length();
    height *= newY.length();
    // Must come last, as it rebuilds placement from the new origin and angles.
    updateTransform();
    return true;
}

void QxTextShape::getLocalBox(double& x0, double& x1, double& y0, double& y1) const {
    // A width of 10 spans 0 to 10, -5 to 5 or -10 to 0 for alignments 0, 1 and 2; any other value
    // acts like 0. The vertical case works alike, with 2 putting the top edge on the origin.
    x0 = horizontalAlign == 1 ? -width / 2.0 : (horizontalAlign == 2 ? -width : 0.0);
    x1 = x0 + width;
    y0 = verticalAlign == 1 ? -height / 2.0 : (verticalAlign == 2 ? -height : 0.0);
    y1 = y0 + height;
}

Qx3DPoint QxTextShape::place(double x, double y) const {
    return {placement[0][0] * x + placement[0][1] * y + placement[0][3],
            placement[1][0] * x + placement[1][1] * y + placement[1][3],
            placement[2][0] * x + placement[2][1] * y + placement[2][3]};
}

void QxTextShape::getCorners(double x[4], double y[4], double z[4]) const {
    double x0, x1, y0, y1;
    getLocalBox(x0, x1, y0, y1);
    // outlineMatrix relies on the first corner being the bottom left.
    const Qx3DPoint c[4] = {place(x0, y0), place(x1, y0), place(x0, y1), place(x1, y1)};
    for (int i = 0; i < 4; ++i) {
        x[i] = c[i].x;
        y[i] = c[i].y;
        z[i] = c[i].z;
    }
}

void QxTextShape::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                 double& minY, double& minZ) const {
    maxX = maxY = maxZ = emptyBoxValue * -1.0;
    minX = minY = minZ = emptyBoxValue;
    double x[4], y[4], z[4];
    getCorners(x, y, z);
    for (int i = 0; i < 4; ++i)
        growBox(maxX, maxY, maxZ, minX, minY, minZ, x[i], y[i], z[i]);
}

void QxTextShape::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ,
                                            const Qx3DTMatrix& m) const {
    maxX = maxY = maxZ = emptyBoxValue * -1.0;
    minX = minY = minZ = emptyBoxValue;
    double x[4], y[4], z[4];
    getCorners(x, y, z);
    for (int i = 0; i < 4; ++i) {
        // Moving the corners themselves gives a turned text a tighter box than moving its
        // axis-parallel box would. The shape stays unchanged.
        const Qx3DPoint p = Qx3DPoint(x[i], y[i], z[i]).transformed(m);
        growBox(maxX, maxY, maxZ, minX, minY, minZ, p.x, p.y, p.z);
    }
}

void QxTextShape::getLineRectangles(std::vector<std::u16string>& lines,
                                    std::vector<std::array<double, 4>>& xs,
                                    std::vector<std::array<double, 4>>& ys,
                                    std::vector<std::array<double, 4>>& zs) const {
    lines = splitTextLines(text);
    xs.clear();
    ys.clear();
    zs.clear();
    QxFontFace face(font);
    // On this return lines is filled but the rectangle lists are empty, so their sizes do not
    // match.
    if (!face.isValid())
        return;
    double x0, x1, y0, y1;
    getLocalBox(x0, x1, y0, y1);
    const double lineHeight = roundUpPixels(face.getLineHeight());
    double top = y1;
    double stacked = 0.0;
    for (const std::u16string& line : lines) {
        const double w = measureLineWidth(face, line) * scale;
        stacked += lineHeight;
        // Counted down from the top of the box: height 40, scale 2 and line height 10 give bottoms
        // at 20 and 0 when y0 is 0.
        const double bottom = y0 + height - stacked * scale;
        const Qx3DPoint c[4] = {place(x0, bottom), place(x0 + w, bottom), place(x0, top),
                                place(x0 + w, top)};
        std::array<double, 4> cx{}, cy{}, cz{};
        for (int i = 0; i < 4; ++i) {
            cx[i] = c[i].x;
            cy[i] = c[i].y;
            cz[i] = c[i].z;
        }
        xs.push_back(cx);
        ys.push_back(cy);
        zs.push_back(cz);
        // The next rectangle starts exactly where this one ends, leaving no gap.
        top = bottom;
    }
}

std::vector<QxTextShape::GlyphLine> QxTextShape::collectGlyphLines(bool withCharacterStarts) const {
    std::vector<GlyphLine> result;
    QxFontFace face(font);
    if (!face.isValid())
        return result;
    const std::vector<std::u16string> lines = splitTextLines(text);
    // The last line's cell bottom at 0, each earlier line one line higher.
    double baseline = -face.getDescender();
    // Runs backwards because y points up and the last line lies lowest.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::u32string chars = toCodePoints(it->empty() ? std::u16string(u" ") : *it);
        GlyphLine line;
        double pen = 0.0;
        float start = 0.0f;
        QxGlyphMetrics m;
        for (char32_t ch : chars) {
            if (withCharacterStarts)
                line.characterStarts.push_back(start);
            face.getGlyphOutline(ch, pen, baseline, line.contours);
            face.getGlyphMetrics(ch, m);
            pen += m.advance;
            // Negative a and c are left out, so start can run ahead of pen: a = -1, b = 8, c = 1
            // add 9.
            start += static_cast<float>(m.b) + (m.a > 0.0 ? static_cast<float>(m.a) : 0.0f) +
                     (m.c > 0.0 ? static_cast<float>(m.c) : 0.0f);
        }
        // The baseline rises even for a line that is dropped below, so blank lines keep their
        // space. Positions in the result therefore need not match line numbers.
        baseline += face.getLineHeight();
        if (!line.contours.empty())
            result.push_back(std::move(line));
    }
    return result;
}

void QxTextShape::outlineMatrix(double a[3][4]) const {
    // Outlines start at the box's bottom-left corner.
    double cx[4], cy[4], cz[4];
    getCorners(cx, cy, cz);
    // The axes come from placement but the origin from the corner, so the alignment shift is
    // already included.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = placement[i][j];
    a[0][3] = cx[0];
    a[1][3] = cy[0];
    a[2][3] = cz[0];
}

Qx3DPoint QxTextShape::placeOutlinePoint(const double a[3][4], double x, double y) const {
    // Takes font units, unlike place, whose input is already scaled.
    const double sx = x * scale, sy = y * scale;
    return {a[0][0] * sx + a[0][1] * sy + a[0][3], a[1][0] * sx + a[1][1] * sy + a[1][3],
            a[2][0] * sx + a[2][1] * sy + a[2][3]};
}

std::vector<std::vector<std::unique_ptr<QxNurbsCurve>>> QxTextShape::makeOutlineCurves() const {
    std::vector<std::vector<std::unique_ptr<QxNurbsCurve>>> result;
    double a[3][4];
    outlineMatrix(a);
    for (const GlyphLine& line : collectGlyphLines(false)) {
        std::vector<std::unique_ptr<QxNurbsCurve>> curves;
        for (const QxGlyphContour& contour : line.contours) {
            std::vector<Qx3DPoint> points;
            points.reserve(3 * contour.edges.size() + 1);
            double px = contour.startX, py = contour.startY;
            points.push_back(placeOutlinePoint(a, px, py));
            for (const QxGlyphEdge& e : contour.edges) {
                // Both kinds of edge add three points, as buildCubicCurve requires; a line from x
                // = 0 to 3 gets inner points at 1 and 2.
                if (e.cubic) {
                    points.push_back(placeOutlinePoint(a, e.c1x, e.c1y));
                    points.push_back(placeOutlinePoint(a, e.c2x, e.c2y));
                } else {
                    // A line as an exact cubic: inner points at one and two thirds.
                    points.push_back(
                        placeOutlinePoint(a, (2.0 * px + e.x) / 3.0, (2.0 * py + e.y) / 3.0));
                    points.push_back(
                        placeOutlinePoint(a, (px + 2.0 * e.x) / 3.0, (py + 2.0 * e.y) / 3.0));
                }
                points.push_back(placeOutlinePoint(a, e.x, e.y));
                px = e.x;
                py = e.y;
            }
            if (auto curve = buildCubicCurve(points))
                curves.push_back(std::move(curve));
        }
        result.push_back(std::move(curves));
    }
    return result;
}

std::vector<std::vector<std::unique_ptr<QxPointList>>> QxTextShape::makeOutlinePolylines() const {
    std::vector<std::vector<std::unique_ptr<QxPointList>>> result;
    double a[3][4];
    outlineMatrix(a);
    for (const GlyphLine& line : collectGlyphLines(true)) {
        std::vector<std::unique_ptr<QxPointList>> lists;
        lists.push_back(std::make_unique<QxPointList>());
        // Index of the next character whose start may open a group. With starts 0 and 9, a contour
        // at x = 1 joins the first list and one at 12 opens the second. A contour opens at most
        // one group.
        std::size_t character = 1;
        for (const QxGlyphContour& contour : line.contours) {
            // A contour starting clearly after the current character's start
            // opens the next character group.
            if (character < line.characterStarts.size() &&
                contour.startX >
                    static_cast<double>(line.characterStarts[character]) + geometricTolerance) {
                lists.push_back(std::make_unique<QxPointList>());
                ++character;
            }
            QxPointList& list = *lists.back();
            double px = contour.startX, py = contour.startY;
            Qx3DPoint previous = placeOutlinePoint(a, px, py);
            // Each chord starts at the placed end of the one before, so the polyline has no gaps.
            const auto addTo = [&](double x, double y) {
                const Qx3DPoint p = placeOutlinePoint(a, x, y);
                list.addSegment(Qx3DSegment(previous, p), nullptr);
                previous = p;
            };
            for (const QxGlyphEdge& e : contour.edges) {
                if (e.cubic) {
                    const int n = chordCount(px, py, e);
                    // k = 0 is left out, being the previous point. At k = n, t is exactly 1 and
                    // the chord ends on the edge's end point.
                    for (int k = 1; k <= n; ++k) {
                        const double t = static_cast<double>(k) / n, s = 1.0 - t;
                        const double b0 = s * s * s, b1 = 3.0 * s * s * t, b2 = 3.0 * s * t * t,
                                     b3 = t * t * t;
                        addTo(b0 * px + b1 * e.c1x + b2 * e.c2x + b3 * e.x,
                              b0 * py + b1 * e.c1y + b2 * e.c2y + b3 * e.y);
                    }
                } else {
                    addTo(e.x, e.y);
                }
                // Only moved on now, since the chords above all need the edge's start.
                px = e.x;
                py = e.y;
            }
        }
        result.push_back(std::move(lists));
    }
    return result;
}
