#pragma once
// The trimmed face the IGES benchmarks give Open CASCADE: a bicubic bump over
// [i, i + 1] × [j, j + 1], trimmed to its middle. Include only where
// KM_BENCH_WITH_OCCT is defined.

#include <BRepBuilderAPI_MakeFace.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Shape.hxx>

inline TopoDS_Shape benchOcctBumpFace(int i, int j) {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            poles(a, b) = gp_Pnt(i + (a - 1) / 3.0, j + (b - 1) / 3.0,
                                 (a == 2 || a == 3) && (b == 2 || b == 3) ? 0.5 : 0.0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = 4;
    mults(2) = 4;
    Handle(Geom_BSplineSurface) s =
        new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
    return BRepBuilderAPI_MakeFace(s, 0.1, 0.9, 0.2, 0.8, 1e-7).Shape();
}
