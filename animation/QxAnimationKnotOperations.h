#pragma once
// The knot commands of the animation editor (delete, crease, uncrease,
// flatten, smooth): each changes every selected item's curves at the knots
// selected in the curve window and makes one history entry for all of them.

#include <span>

class QxAnimationCurveWindowSource;
class QxBSplineCurve;
class QxNurbsCurve;

enum class QxKnotOperation { deleteKnot, crease, uncrease, flatten, smooth };

// The editor's animation curve (time·w, value·w, w) as a space curve
// (time·w, value·w, 0, w) with the same degree and knots, and back.
QxNurbsCurve animationCurveToNurbs(const QxBSplineCurve& curve);
QxBSplineCurve nurbsToAnimationCurve(const QxNurbsCurve& curve);

// The operations on one curve with the knot values `entries` (ascending, a
// selected crease giving degree equal entries). Multiplicities are counted
// anew for each entry; ends and full knots are left as they cannot change.
void deleteCurveKnots(QxNurbsCurve& curve, std::span<const double> entries);
void creaseCurveKnots(QxNurbsCurve& curve, std::span<const double> entries);
void uncreaseCurveKnots(QxNurbsCurve& curve, std::span<const double> entries);
// Straight between the first and the last entry (both made full knots).
void flattenCurveBetweenKnots(QxNurbsCurve& curve, std::span<const double> entries);
// Aligns the control points on both sides of each selected crease.
void smoothCurveCreases(QxNurbsCurve& curve, std::span<const double> entries);

// Runs one command over the editor's selected items: one history entry, or
// the command's message when no knot of any selected item is selected.
void runKnotOperation(QxAnimationCurveWindowSource& editor, QxKnotOperation operation);
