/*
 * Builds small curves and surfaces with predictable knots and control points, and places them as
 * figures in the fixture's document. The shape builders return new objects that a test either
 * holds itself or passes to the fixture's add helpers, which wrap them in a figure, give it the
 * first material and add it to the document. The constructor makes sure there is such a material
 * before any helper asks for it. Tests then run a command on the selection and read the result
 * back through the figure list and the undo history.
 */
#pragma once
// A document wired for the curve and surface commands (the recording view
// manager, scripted dialogs and prompts) with helpers that add curves,
// surfaces and lines to it.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace curve_test {

// A weight of 1 leaves the coordinates as they are, so the resulting curves are not rational.
inline std::vector<Qx4DPoint> weighted(const std::vector<Qx3DPoint>& points) {
    std::vector<Qx4DPoint> out;
    for (const Qx3DPoint& p : points)
        out.emplace_back(p.x, p.y, p.z, 1.0);
    return out;
}

// An open cubic through the knots 0,0,0,0,1,2,…,k,k,k,k over points at
// (i, i % 2, 0).
inline QxNurbsCurve* openCubic(int spans, double y = 0.0) {
    // There are spans + 7 knots for spans + 3 points, which fits the rule of points plus degree
    // plus one. For two spans that is 0,0,0,0,1,2,2,2,2 with five points; for one span the loop
    // adds no interior knot.
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i < spans; ++i)
        knots.push_back(i);
    knots.insert(knots.end(), 4, double(spans));
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < spans + 3; ++i)
        points.push_back({double(i), y + double(i % 2), 0.0});
    return new QxNurbsCurve(knots, 3, weighted(points), false);
}

// A bicubic surface of (spansU + 3) × (spansV + 3) points on integer knots,
// gently bent out of its plane.
inline QxNurbsSurface* bicubicSurface(int spansU, int spansV) {
    const auto knotsOf = [](int spans) {
        std::vector<double> knots(4, 0.0);
        for (int i = 1; i < spans; ++i)
            knots.push_back(i);
        knots.insert(knots.end(), 4, double(spans));
        return knots;
    };
    const int nu = spansU + 3;
    const int nv = spansV + 3;
    std::vector<Qx4DPoint> grid;
    // The u index runs fastest, so point (i, j) sits at j * nu + i. Its height is 0.1 * i * j, for
    // example 0.6 at (2, 3).
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            grid.emplace_back(i, j, 0.1 * i * j, 1.0);
    return new QxNurbsSurface(knotsOf(spansU), knotsOf(spansV), nu, nv, grid, 3, 3, false, false);
}

} // namespace curve_test

class CurveCommandFixture : public CommandFixture {
protected:
    CurveCommandFixture() {
        // The material helper takes the front of this list, which is undefined for an empty list.
        if (document->getMaterialList().empty())
            document->resetMaterials();
    }
    QxMaterial* material() { return document->getMaterialList().front(); }

    QxNurbsCurveFigure* addCurve(QxNurbsCurve* curve, bool selected = false) {
        auto* figure = new QxNurbsCurveFigure(curve, material());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    QxNurbsSurfaceFigure* addSurface(QxNurbsSurface* surface, bool selected = false) {
        auto* figure = new QxNurbsSurfaceFigure();
        figure->setShape(surface);
        figure->setMaterial(material());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    QxPolylineFigure* addPolyline(const std::vector<Qx3DPoint>& points, bool closed = false,
                                  bool selected = true) {
        // A list of n points gives n - 1 segments, and closing adds one from the last back to the
        // first, so four points give three or four. Closing needs a non-empty list. Unlike the
        // curve and surface helpers, this one selects the figure by default.
        QxPointListShape shape;
        for (std::size_t i = 1; i < points.size(); ++i)
            shape.addSegment(Qx3DSegment(points[i - 1], points[i]), nullptr);
        if (closed)
            shape.addSegment(Qx3DSegment(points.back(), points.front()), nullptr);
        auto* figure = new QxPolylineFigure(shape, material());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    // An index past the end throws instead of reading beyond the list, so a test that finds too
    // few figures fails visibly.
    QxModelFigure* figureAt(std::size_t i) const { return document->getFigureList().at(i); }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    int historyCount() const { return document->undoHistory().count(); }
};
