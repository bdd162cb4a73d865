#pragma once
// The block metaball kinds (box, cone, pyramid) as the figure tests make
// them, and every value of a figure's copies and of its element.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "tests/metaball/meta_figure_state.h"

#include <memory>
#include <vector>

// The box of widths 4 x 6 x 8 at (1, 2, 3).
inline std::unique_ptr<QxMetaBoxFigure> makeMetaBoxFigure(double corner = 1.0, double az = 0.0) {
    auto figure = std::make_unique<QxMetaBoxFigure>();
    figure->setShape(new QxMetaBoxElement(
        QxMetaBlockShape{{Qx3DPoint(1, 2, 3), {0.0, 0.0, az}, 1.0, 1.0}, {4.0, 6.0, 8.0}, corner},
        {255, 255, 255}, nullptr));
    return figure;
}

// The box's values, its element's and the field bounds.
inline std::vector<double> metaBoxStateOf(const QxMetaBoxFigure& f) {
    const QxMetaBoxElement& el = *f.getElement();
    return metaPlacedFigureState(f, {f.getWidthX(), f.getWidthY(), f.getWidthZ(), f.getCorner(),
                                     el.getWidthX(), el.getWidthY(), el.getWidthZ()});
}

// The cone element: radius 2, height 10, corner 0.5, turned 10 degrees about
// x, at (1, 2, 3).
inline QxMetaConeElement* makeMetaConeElement(double az = 30.0) {
    return new QxMetaConeElement(
        QxMetaAxialShape{{Qx3DPoint(1, 2, 3), {10.0, 0.0, az}, 1.0, 1.0}, 2.0, 10.0, 0.5},
        {255, 255, 255}, nullptr);
}

inline std::unique_ptr<QxMetaConeFigure> makeMetaConeFigure(double az = 30.0) {
    auto figure = std::make_unique<QxMetaConeFigure>();
    figure->setShape(makeMetaConeElement(az));
    return figure;
}

inline std::vector<double> metaConeStateOf(const QxMetaConeFigure& f) {
    const QxMetaConeElement& el = *f.getElement();
    return metaPlacedFigureState(f, {f.getRadius(), f.getHeight(), f.getCorner(), el.getRadius(),
                                     el.getHeight(), el.getCorner()});
}

// The pyramid of base 4 x 3 and height 6 at (1, 2, 3).
inline std::unique_ptr<QxMetaPyramidFigure> makeMetaPyramidFigure(double az = 0.0) {
    auto figure = std::make_unique<QxMetaPyramidFigure>();
    figure->setShape(new QxMetaPyramidElement(
        QxMetaBlockShape{{Qx3DPoint(1, 2, 3), {0.0, 0.0, az}, 1.0, 1.0}, {4.0, 3.0, 6.0}, 1.0},
        {255, 255, 255}, nullptr));
    return figure;
}

inline std::vector<double> metaPyramidStateOf(const QxMetaPyramidFigure& f) {
    const QxMetaPyramidElement& e = *f.getElement();
    return metaPlacedFigureState(f, {f.getBottomWidth(), f.getBottomHeight(), f.getHeight(),
                                     f.getCorner(), e.getBottomWidth(), e.getBottomHeight(),
                                     e.getHeight(), e.getCorner()});
}
