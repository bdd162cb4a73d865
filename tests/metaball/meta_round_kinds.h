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
#include "metaball/QxMetaWarp.h"
#include "tests/metaball/meta_figure_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The cylinder element of radius 3 and height 8 at (1, 2, 3).
inline QxMetaCylinderElement* makeMetaCylinderElement(double corner = 1.0, bool top = true,
                                                      bool bottom = true) {
    return new QxMetaCylinderElement(
        QxMetaAxialShape{{Qx3DPoint(1, 2, 3), {0.0, 0.0, 0.0}, 1.0, 1.0}, 3.0, 8.0, corner}, top,
        bottom, {255, 255, 255}, nullptr);
}

inline std::unique_ptr<QxMetaCylinderFigure> makeMetaCylinderFigure() {
    auto figure = std::make_unique<QxMetaCylinderFigure>();
    figure->setShape(makeMetaCylinderElement());
    return figure;
}

// The cylinder's values, its element's, the caps and the field bounds.
inline std::vector<double> metaCylinderStateOf(const QxMetaCylinderFigure& f) {
    const QxMetaCylinderElement& el = *f.getElement();
    return metaPlacedFigureState(f, {f.getRadius(), f.getHeight(), f.getCorner(), el.getRadius(),
                                     el.getHeight(), el.getCorner(), double(el.hasCapTop()),
                                     double(el.hasCapBottom())});
}

inline std::unique_ptr<QxMetaEllipsoidFigure> makeMetaEllipsoidFigure(double rx, double ry,
                                                                      double rz, double ax,
                                                                      double ay, double az,
                                                                      const Qx3DPoint& c) {
    auto figure = std::make_unique<QxMetaEllipsoidFigure>();
    figure->setShape(new QxMetaEllipsoidElement(
        QxMetaEllipsoidShape{{c, {ax, ay, az}, 1.0, 1.0}, {rx, ry, rz}, {2, 3, 4}}, {255, 255, 255},
        nullptr));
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
    figure->setShape(new QxMetaTorusElement(
        QxMetaTorusShape{{c, {ax, ay, az}, 1.0, 1.0}, outer, inner}, {255, 255, 255}, nullptr));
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

// A clone of the figure, warped by a move of 1 along x over the given warp
// size, is a figure of the type with a warp of its own; checkClone sees it
// before reversing it negates its weight and not the original's.
template <class Figure, class CheckClone>
void expectMetaCloneOwnsItsWarpAndReversesAlone(std::unique_ptr<Figure> f, int type,
                                                const float (&size)[3], CheckClone checkClone) {
    auto w = std::make_unique<QxMetaWarp>();
    w->move = {1.0f, 0.0f, 0.0f};
    w->setSize(size[0], size[1], size[2]);
    f->setWarp(std::move(w));
    std::unique_ptr<QxModelFigure> copy(f->clone());
    auto* c = dynamic_cast<Figure*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getType(), type);
    ASSERT_NE(c->getWarp(), nullptr);
    EXPECT_NE(c->getWarp(), f->getWarp());
    checkClone(*c);
    EXPECT_EQ(c->getElement()->owner, c);
    c->reverse();
    EXPECT_EQ(c->getElement()->getWeight(), -1.0);
    EXPECT_EQ(f->getElement()->getWeight(), 1.0);
}
