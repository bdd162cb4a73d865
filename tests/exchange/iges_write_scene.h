/*
 * Builds small figures with fixed, easily computed geometry, so that a test can predict the
 * numbers an export should contain. The functions return raw pointers from new and nothing here
 * deletes them, so the caller has to hand each result to an owner. Surfaces come in two steps:
 * some functions return a bare shape, which igesSceneSurface wraps in a figure, and the trimmed
 * patches do both and then add their loops. Parts work alike: igesScenePart fills one and
 * igesScenePlaced makes a figure that refers to it, but neither enters the part in a document's
 * part list.
 */
#pragma once
// Figures the IGES writer's tests put into documents.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <memory>
#include <vector>

// An arc of radius 2 about (1, 0, 0) in the xy plane starting along +x.
inline QxArcFigure* igesSceneArc(double sweep, const Qx3DPoint& normal = Qx3DPoint(0, 0, 1)) {
    // The third argument is an offset from the centre whose length is the radius, so the arc
    // starts at (3, 0, 0). A different normal should stay perpendicular to the x axis, or it no
    // longer fits this start direction.
    return new QxArcFigure(QxArc(Qx3DPoint(1, 0, 0), normal, Qx3DPoint(2, 0, 0), sweep), nullptr);
}

// A strip of `count` triangles along x.
inline QxTriangleMeshFigure* igesSceneMesh(int count) {
    // Triangle i has the corners (i, 0, 0), (i + 1, 0, 0) and (i, 1, 0.5), so neighbours share one
    // corner and no edge. The topology is built after the last triangle is in, and the unique_ptr
    // lets go only when the figure receives the mesh.
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    for (int i = 0; i < count; ++i)
        mesh->addTriangle(Qx3DTriangle(Qx3DPoint(i, 0, 0), Qx3DPoint(i + 1, 0, 0), Qx3DPoint(i, 1, 0.5)),
                          5e-05);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    return figure;
}

// A cubic curve through five points; the weight of its middle point given.
inline QxNurbsCurveFigure* igesSceneCurve(double middleWeight = 1.0) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 5; ++i) {
        // Coordinates are stored multiplied by their weight. With a middle weight of 2 the point
        // becomes (4, 0, 2, 2), which still divides back to (2, 0, 1): the weight alters the
        // curve's pull, not the control point.
        const double w = i == 2 ? middleWeight : 1.0;
        points.emplace_back(i * w, (i % 2) * 2.0 * w, i * 0.5 * w, w);
    }
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots.
    return new QxNurbsCurveFigure(new QxNurbsCurve({0, 0, 0, 0, 1, 2, 2, 2, 2}, 3, points, false), nullptr);
}

// A closed cubic curve of six points round the z axis.
inline QxNurbsCurveFigure* igesSceneClosedCurve() {
    std::vector<Qx4DPoint> points;
    const int n = 6, p = 3;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        points.emplace_back(3 * std::cos(a), 2 * std::sin(a), 0.1 * i, 1.0);
    }
    std::vector<double> knots;
    // The closed form lists each point once and needs p extra knots for the wrap: 6 + 2 * 3 + 1 =
    // 13, the values 0 to 12. As z climbs by 0.1 per point, the curve is not planar.
    for (int i = 0; i < n + 2 * p + 1; ++i)
        knots.push_back(i);
    return new QxNurbsCurveFigure(new QxNurbsCurve(knots, p, points, true), nullptr);
}

// A bicubic patch over [0, 3] x [0, 3] with a gentle bump.
inline QxNurbsSurface* igesScenePatch() {
    std::vector<Qx4DPoint> grid;
    // The x index runs fastest. The control points are evenly spaced, so x and y are three times
    // the parameters: 0.2 maps to 0.6.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            grid.emplace_back(i, j, (i == 1 || i == 2) && (j == 1 || j == 2) ? 0.5 : 0.0, 1.0);
    return new QxNurbsSurface({0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4, grid, 3, 3, false,
                              false);
}

inline QxNurbsSurfaceFigure* igesSceneSurface(QxNurbsSurface* shape) {
    auto* figure = new QxNurbsSurfaceFigure();
    figure->setShape(shape);
    return figure;
}

// The patch trimmed by a square loop of four parameter-space lines (u, v in
// 0.2 … 0.8), with their model-space images when `withModelCurves`.
inline QxNurbsSurfaceFigure* igesSceneTrimmedPatch(bool withModelCurves = true) {
    QxNurbsSurface* shape = igesScenePatch();
    auto* figure = igesSceneSurface(shape);
    // The first corner is repeated at the end, so side i runs from c[i] to c[i + 1] and the fourth
    // closes the loop.
    const double c[5][2] = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}};
    for (int i = 0; i < 4; ++i) {
        QxNurbsCurve* model = nullptr;
        if (withModelCurves) {
            Qx3DPoint a, b;
            shape->getPosition3D(c[i][0], c[i][1], a);
            shape->getPosition3D(c[i + 1][0], c[i + 1][1], b);
            // Only the ends of this straight line lie on the surface. On the first side both ends
            // have z = 0.1152, while the patch rises to 0.18 halfway between them.
            model = new QxNurbsCurve({0, 0, 1, 1}, 1, {Qx4DPoint(a.x, a.y, a.z, 1), Qx4DPoint(b.x, b.y, b.z, 1)},
                                     false);
        }
        // The two curve classes order their arguments differently: here the points come before the
        // degree, above the degree comes first.
        figure->addTrimCurve(model, new QxBSplineCurve({0, 0, 1, 1},
                                                       {Qx3DVector(c[i][0], c[i][1], 1),
                                                        Qx3DVector(c[i + 1][0], c[i + 1][1], 1)},
                                                       1, false));
    }
    return figure;
}

// The patch trimmed by a small inner square (0.4 … 0.6) given first and the
// outer square (0.2 … 0.8), parameter-space curves only.
inline QxNurbsSurfaceFigure* igesSceneHolePatch() {
    auto* figure = igesSceneSurface(igesScenePatch());
    // The eight curves are added as one flat run with no mark between the loops, and both squares
    // turn the same way. Neither order nor direction tells the hole from the outline; only their
    // extents do.
    for (const double lo : {0.4, 0.2}) {
        const double hi = 1.0 - lo;
        const double c[5][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}};
        for (int i = 0; i < 4; ++i)
            figure->addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 1},
                                                             {Qx3DVector(c[i][0], c[i][1], 1),
                                                              Qx3DVector(c[i + 1][0], c[i + 1][1], 1)},
                                                             1, false));
    }
    return figure;
}

// A closed degree-1 tube: 4 × 4 points closed in u and v.
inline QxNurbsSurface* igesSceneClosedSurface() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 2 * i, b = M_PI / 2 * j;
            // The ring has radius 3 and the tube radius 1, so r runs through 4, 3, 2, 3. Being
            // degree 1, both sections are four-sided. The knot count follows the closed rule: 4 +
            // 2 * 1 + 1 = 7.
            const double r = 3 + std::cos(b);
            grid.emplace_back(r * std::cos(a), r * std::sin(a), std::sin(b), 1.0);
        }
    std::vector<double> knots{0, 1, 2, 3, 4, 5, 6};
    return new QxNurbsSurface(knots, knots, 4, 4, grid, 1, 1, true, true);
}

inline QxHeightFieldFigure* igesSceneHeightMap(int columns, int rows) {
    auto field = std::make_unique<QxHeightField>();
    // Samples are indexed by row first, although the parameters name columns first. Three columns
    // and two rows give {0, 1, 2} and {1, 2, 0}.
    QxHeightRows samples(static_cast<std::size_t>(rows), std::vector<float>(static_cast<std::size_t>(columns)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            samples[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<float>((r + c) % 3);
    field->setData(std::move(samples));
    field->updateTransform();
    auto* map = new QxHeightFieldFigure();
    map->setShape(field.release());
    return map;
}

inline QxPart* igesScenePart(const std::u16string& name, std::vector<QxModelFigure*> figures) {
    auto* part = new QxPart();
    part->name = name;
    part->setFigures(figures, true);
    return part;
}

inline QxPartFigure* igesScenePlaced(QxPart* part, const Qx3DPoint& origin = Qx3DPoint(0, 0, 0)) {
    // Each call makes a new reference, so one part can be placed several times. Only the origin
    // varies; the other placement values are the same each time.
    auto* reference = new QxPartReference(part);
    reference->setPlacement(origin.x, origin.y, origin.z, 0, 0, 0, 1, 1, 1);
    return new QxPartFigure(reference);
}
