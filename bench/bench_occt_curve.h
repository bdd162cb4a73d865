/*
 * Turns a flat knot vector, in which a repeated knot is written out in full, into arrays of
 * distinct knots and their counts, and copies the control points across as poles.
 */
#pragma once
// The same open, non-rational curve as Open CASCADE's, for the benchmarks
// that compare with it: distinct knots with their multiplicities. Include
// only where KM_BENCH_WITH_OCCT is defined.

#include "nurbs/QxNurbsCurve.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <vector>

inline Handle(Geom_BSplineCurve) benchOcctCurve(const QxNurbsCurve& curve) {
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    // These arrays are indexed from 1 to the size inclusive, hence the shift by one in the
    // SetValue calls.
    TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poles.SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
    std::vector<double> values;
    std::vector<int> multiplicities;
    for (const double k : curve.getKnotVector()) {
        // The comparison is exact and looks at the last kept value: 0 0 0 0 0.5 1 1 1 1 gives
        // values 0, 0.5, 1 and multiplicities 4, 1, 4.
        if (!values.empty() && values.back() == k) {
            ++multiplicities.back();
        } else {
            values.push_back(k);
            multiplicities.push_back(1);
        }
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, values[i]);
        mults.SetValue(static_cast<int>(i) + 1, multiplicities[i]);
    }
    return new Geom_BSplineCurve(poles, knots, mults, curve.getDegree());
}
