/*
 * Turns animation curves into draw items: the list methods append one item each, and the draw
 * functions map time and value to window pixels and append through them. Items keep the order in
 * which they were added, so what must lie on top is added last. None of the methods here sets the
 * list's paint flag, so the caller has to.
 */
#include "animation/QxAnimationCurveDrawing.h"

#include "animation/QxAnimationCurveMapping.h"
#include "nurbs/QxBSplineCurve.h"

#include <cmath>

void QxCurveDrawList::fill(int x, int y, int w, int h, unsigned colour) {
    QxCurveDrawItem& item = items.emplace_back();
    item.kind = QxCurveDrawKind::fill;
    item.colour = colour;
    item.x = x;
    item.y = y;
    item.width = w;
    item.height = h;
}

void QxCurveDrawList::line(int x0, int y0, int x1, int y1, unsigned colour) {
    polyline({{x0, y0}, {x1, y1}}, colour);
}

void QxCurveDrawList::polyline(std::vector<QxCurvePixel> points, unsigned colour) {
    QxCurveDrawItem& item = items.emplace_back();
    item.kind = QxCurveDrawKind::polyline;
    item.colour = colour;
    item.points = std::move(points);
}

void QxCurveDrawList::invertLine(int x0, int y0, int x1, int y1) {
    QxCurveDrawItem& item = items.emplace_back();
    item.kind = QxCurveDrawKind::invertLine;
    // colour stays 0, since this kind inverts what is already there.
    item.points = {{x0, y0}, {x1, y1}};
}

void QxCurveDrawList::text(int x, int y, int w, int h, std::u16string words, unsigned colour) {
    QxCurveDrawItem& item = items.emplace_back();
    item.kind = QxCurveDrawKind::text;
    item.colour = colour;
    item.x = x;
    item.y = y;
    item.width = w;
    item.height = h;
    item.text = std::move(words);
}

namespace {

QxCurvePixel curveDrawingPixel(const QxCurveWindowMapping& mapping, const Qx2DVector& point) {
    const Qx2DVector w = mapping.timeValueToWindow(point.x, point.y);
    // The casts cut toward zero, so 12.9 becomes 12.
    return {static_cast<int>(w.x), static_cast<int>(w.y)};
}

}  // namespace

void drawAnimationCurve(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                        const QxBSplineCurve& curve, int sampleCount, unsigned lineColour,
                        unsigned knotColour, unsigned selectedKnotColour,
                        const std::vector<bool>& knotSelection) {
    const int p = curve.getDegree();
    const std::vector<double>& k = curve.getKnotVector();
    if (k.empty() || p == 0) {
        return;
    }
    std::vector<Qx2DVector> samples;
    // At least one sample is asked for, since a negative count would turn into a huge unsigned
    // value.
    curve.sample(samples, static_cast<unsigned>(std::max(sampleCount, 1)));
    std::vector<QxCurvePixel> pixels;
    pixels.reserve(samples.size());
    for (const Qx2DVector& s : samples) {
        pixels.push_back(curveDrawingPixel(mapping, s));
    }
    list.polyline(std::move(pixels), lineColour);

    const int m = static_cast<int>(k.size());
    const bool selectionFits = static_cast<int>(knotSelection.size()) == knotPositionCount(curve);
    // Walks the knots of the curve's valid range. For degree 3 and knots 0 0 0 0 1 1 1 1 that is j
    // = 3 and 4, giving marks at 0 and 1.
    for (int j = p; j <= m - p - 1; ++j) {
        // full means that p knots from j on are equal within 1e-6. For degree 1 the inner loop
        // does not run and each knot counts as full.
        bool full = true;
        for (int q = j + 1; q <= j + p - 1; ++q) {
            if (q >= m || std::fabs(k[q] - k[j]) >= 1e-6) {
                full = false;
                break;
            }
        }
        Qx2DVector point;
        if (curve.getPosition2D(k[j], point)) {
            const QxCurvePixel at = curveDrawingPixel(mapping, point);
            unsigned colour = knotColour;
            // A selected knot wins over green, and green marks the first knot and full ones. When
            // the flags do not match the curve's knot positions in number, knotColour is used
            // throughout.
            if (selectionFits) {
                if (knotSelection[static_cast<std::size_t>(j - p)]) {
                    colour = selectedKnotColour;
                } else if (j == p || full) {
                    colour = curveWindowGreen;
                }
            }
            list.fill(at.x - 1, at.y - 1, 4, 4, colour);
        }
        if (full) {
            // Jumps over the rest of the run, so a triple knot in a cubic is marked once; with the
            // loop's ++j this moves on by p.
            j += p - 1;
        }
    }
}

void drawAnimationControlPolygon(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                                 const QxBSplineCurve& curve, unsigned markerColour) {
    std::vector<QxCurvePixel> pixels;
    pixels.reserve(curve.getControlPointCount());
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx2DVector point;
        curve.getControlPoint2D(i, point);
        pixels.push_back(curveDrawingPixel(mapping, point));
    }
    // Copied because the polyline takes pixels over; the markers are added after it so they cover
    // the line.
    const std::vector<QxCurvePixel> markers = pixels;
    list.polyline(std::move(pixels), curveWindowBlack);
    for (const QxCurvePixel& at : markers) {
        list.fill(at.x - 3, at.y - 3, 6, 6, markerColour);
    }
}

void drawAnimationGuideLines(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                             int clientWidth) {
    constexpr unsigned guideGrey = curveRgb(192, 192, 192);
    for (double value : {1.0, 0.0}) {
        // Only the y of the mapped point is used; the line itself spans the client width.
        const int y = static_cast<int>(mapping.timeValueToWindow(0.0, value).y);
        list.line(0, y, clientWidth, y, guideGrey);
    }
}

unsigned jointCurveColour(int jointKind, int component) {
    static constexpr unsigned kind4[] = {curveRgb(0, 100, 0), curveRgb(0, 0, 255)};
    static constexpr unsigned kind6[] = {curveRgb(255, 0, 0), curveRgb(0, 255, 0),
                                         curveRgb(0, 0, 255), curveRgb(128, 0, 0),
                                         curveRgb(0, 128, 0), curveRgb(0, 0, 128)};
    // The range test guards the table: kind 4 with component 1 is blue, with component 2 it falls
    // through to black.
    if (jointKind == 4 && component >= 0 && component < 2) {
        return kind4[component];
    }
    if (jointKind == 6 && component >= 0 && component < 6) {
        return kind6[component];
    }
    return curveWindowBlack;
}

unsigned colourComponentCurveColour(int component) {
    static constexpr unsigned rgb[] = {curveRgb(255, 0, 0), curveRgb(0, 255, 0),
                                       curveRgb(0, 0, 255)};
    return component >= 0 && component < 3 ? rgb[component] : curveWindowBlack;
}
