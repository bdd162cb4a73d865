#pragma once
// Drawing animation curves into a drawing list: the curve with its knot
// markers, its control polygon and the 0 … 1 guide lines. The editor's curve
// window and the previews of the curve dialogs share these.

#include "animation/QxAnimationCurveDrawList.h"

#include <vector>

class QxBSplineCurve;
class QxCurveWindowMapping;

inline constexpr unsigned curveWindowWhite = curveRgb(255, 255, 255);
inline constexpr unsigned curveWindowBlack = 0;
inline constexpr unsigned curveWindowGrey = curveRgb(200, 200, 200);
inline constexpr unsigned curveWindowGreen = curveRgb(0, 255, 0);

// The curve sampled at sampleCount + 1 even parameters as a polyline, then a
// 4 × 4 marker on every knot position (the copies of a full knot once):
// selected ones in selectedKnotColour when the selection fits the curve
// (one bit per knot position), the start and full knots green, others
// knotColour. Nothing for an empty curve.
void drawAnimationCurve(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                        const QxBSplineCurve& curve, int sampleCount, unsigned lineColour,
                        unsigned knotColour, unsigned selectedKnotColour,
                        const std::vector<bool>& knotSelection);

// The control polygon in black with a 6 × 6 marker on every point.
void drawAnimationControlPolygon(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                                 const QxBSplineCurve& curve, unsigned markerColour);

// Grey lines across the window at the values 1 and 0.
void drawAnimationGuideLines(QxCurveDrawList& list, const QxCurveWindowMapping& mapping,
                             int clientWidth);

// The colour of joint parameter `component` for the joint kind.
unsigned jointCurveColour(int jointKind, int component);
// The colour of component c of a colour parameter (red, green, blue).
unsigned colourComponentCurveColour(int component);
