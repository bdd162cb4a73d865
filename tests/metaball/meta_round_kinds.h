#pragma once
// The round metaball kinds (cylinder, ellipsoid, torus) as the figure tests
// make them, and what their figures and elements must agree on.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The cylinder element of radius 3 and height 8 at (1, 2, 3).
inline QxMetaCylinderElement* makeMetaCylinderElement(double corner = 1.0, bool top = true,
                                                      bool bottom = true) {
    return new QxMetaCylinderElement(1.0, 1.0, 3.0, 8.0, corner, 0.0, 0.0, 0.0, Qx3DPoint(1, 2, 3),
                                     top, bottom, 255, 255, 255, nullptr);
}

inline std::unique_ptr<QxMetaCylinderFigure> makeMetaCylinderFigure() {
    auto figure = std::make_unique<QxMetaCylinderFigure>();
    figure->setShape(makeMetaCylinderElement());
    return figure;
}

// The cylinder's values, its element's, the caps and the field bounds.
inline std::vector<double> metaCylinderStateOf(const QxMetaCylinderFigure& f) {
    const QxMetaCylinderElement& el = *f.getElement();
    double b[6];
    el.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    return {f.getCentre().x,
            f.getCentre().z,
            f.getAngleY(),
            f.getRadius(),
            f.getHeight(),
            f.getCorner(),
            el.getCentrePoint().x,
            el.getRadius(),
            el.getHeight(),
            el.getCorner(),
            el.getAngleY(),
            el.getWeight(),
            el.getSoftness(),
            double(el.hasCapTop()),
            double(el.hasCapBottom()),
            b[0],
            b[5],
            double(f.isSelected()),
            f.getWarp() ? double(f.getWarp()->move[0]) : -1.0};
}

inline std::unique_ptr<QxMetaEllipsoidFigure> makeMetaEllipsoidFigure(double rx, double ry,
                                                                      double rz, double ax,
                                                                      double ay, double az,
                                                                      const Qx3DPoint& c) {
    auto figure = std::make_unique<QxMetaEllipsoidFigure>();
    figure->setShape(new QxMetaEllipsoidElement(1.0, rx, ry, rz, 2, 3, 4, ax, ay, az, 1.0, c, 255,
                                                255, 255, nullptr));
    return figure;
}

// The element carries the figure's radii, angles, centre and warp.
inline void expectMetaEllipsoidElementMatchesFigure(const QxMetaEllipsoidFigure& f) {
    const QxMetaEllipsoidElement& e = *f.getElement();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(e.getRadius(k), f.getRadius(k));
    EXPECT_EQ(e.getAngleX(), f.getAngleX());
    EXPECT_EQ(e.getAngleY(), f.getAngleY());
    EXPECT_EQ(e.getAngleZ(), f.getAngleZ());
    EXPECT_TRUE(e.getCentrePoint() == f.getCentre());
    EXPECT_EQ(e.getWarp(), f.getWarp());
}

inline std::unique_ptr<QxMetaTorusFigure> makeMetaTorusFigure(double outer, double inner, double ax,
                                                              double ay, double az,
                                                              const Qx3DPoint& c) {
    auto figure = std::make_unique<QxMetaTorusFigure>();
    figure->setShape(
        new QxMetaTorusElement(1.0, outer, inner, ax, ay, az, 1.0, c, 255, 255, 255, nullptr));
    return figure;
}

// The element carries the figure's radii, angles, centre and warp.
inline void expectMetaTorusElementMatchesFigure(const QxMetaTorusFigure& f) {
    const QxMetaTorusElement& e = *f.getElement();
    EXPECT_EQ(e.getOuterRadius(), f.getOuterRadius());
    EXPECT_EQ(e.getInnerRadius(), f.getInnerRadius());
    EXPECT_EQ(e.getAngleX(), f.getAngleX());
    EXPECT_EQ(e.getAngleY(), f.getAngleY());
    EXPECT_EQ(e.getAngleZ(), f.getAngleZ());
    EXPECT_TRUE(e.getCentrePoint() == f.getCentre());
    EXPECT_EQ(e.getWarp(), f.getWarp());
}
