/*
 * Finds where line pieces and curves pass through a set of triangles and surfaces. Faces are added
 * first, build() then puts their boxes into a tree, and the two query methods use that tree to
 * pick candidates before computing exact intersections. items_ and boxes_ run in parallel, and
 * their common index is what the tree returns. Faces added after build() are not found until it is
 * called again.
 */
#include "commands/document/QxFaceCuts.h"

#include "commands/document/QxLinePieces.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxBezierClipping.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>

// The three maxima come before the three minima, the order used for the boxes throughout this
// code.
std::array<double, 6> triangleBox(const Qx3DTriangle& triangle) {
    const Qx3DPoint& a = triangle.getVertex0();
    const Qx3DPoint& b = triangle.getVertex1();
    const Qx3DPoint& c = triangle.getVertex2();
    return {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}),
            std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
}

void QxFaceCutIndex::addTriangle(const Qx3DTriangle& triangle) {
    Item item;
    // Read before push_back(), so it is the index the triangle is about to get. The queries take
    // an item with an index of 0 or more as a triangle, otherwise as a surface.
    item.triangle = static_cast<int>(triangles_.size());
    triangles_.push_back(triangle);
    items_.push_back(item);
    boxes_.push_back(grownFloatBox(triangleBox(triangle)));
}

void QxFaceCutIndex::addSurface(const QxNurbsSurface& surface) {
    Item item;
    // Only the address is kept, so the surface must outlive the index and stay where it is; a
    // triangle is copied.
    item.surface = &surface;
    items_.push_back(item);
    std::array<double, 6> b{};
    surface.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    boxes_.push_back(grownFloatBox(b));
}

void QxFaceCutIndex::build() {
    // Dropped first, so that a build without boxes leaves no old tree behind.
    index_.reset();
    if (boxes_.empty())
        return;
    QxFloatBox root = boxes_.front();
    std::vector<float> maxX, maxY, maxZ, minX, minY, minZ;
    std::vector<int> payloads;
    const std::size_t n = boxes_.size();
    for (std::vector<float>* v : {&maxX, &maxY, &maxZ, &minX, &minY, &minZ})
        v->reserve(n);
    payloads.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QxFloatBox& b = boxes_[i];
        for (std::size_t k = 0; k < 3; ++k) {
            // The root starts as the first box and grows to enclose them all: maxima in places 0
            // to 2, minima in 3 to 5.
            root[k] = std::max(root[k], b[k]);
            root[k + 3] = std::min(root[k + 3], b[k + 3]);
        }
        maxX.push_back(b[0]);
        maxY.push_back(b[1]);
        maxZ.push_back(b[2]);
        minX.push_back(b[3]);
        minY.push_back(b[4]);
        minZ.push_back(b[5]);
        payloads.push_back(static_cast<int>(i));
    }
    root = octreeRootBox(root);
    index_ = std::make_unique<QxBoxTree<int>>(root[0], root[1], root[2], root[3], root[4], root[5]);
    index_->buildWithin(root, maxX, maxY, maxZ, minX, minY, minZ, payloads);
}

void QxFaceCutIndex::candidatesOf(std::vector<int>& out, const std::array<double, 6>& box) const {
    // Clearing first means that a query without a tree gives an empty list and not the caller's
    // old content.
    out.clear();
    if (index_)
        index_->queryBox(out, grownFloatBox(box), 2);
}

// Returns the cuts as fractions of the piece's length from its start: a hit 4 units along a piece
// of length 10 gives 0.4.
std::vector<double> QxFaceCutIndex::cutFractions(const Qx3DSegment& piece) const {
    const Qx3DPoint& s = piece.getStart();
    const double length = (piece.getEnd() - s).length();
    // Rejects a piece of zero length, and a NaN length too, before anything is divided by it.
    if (!(length > 0.0))
        return {};
    std::array<double, 6> box{};
    piece.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    std::vector<int> candidates;
    candidatesOf(candidates, box);
    std::vector<double> fractions;
    std::vector<double> us;
    std::vector<double> vs;
    for (int k : candidates) {
        const Item& item = items_[static_cast<std::size_t>(k)];
        if (item.triangle >= 0) {
            Qx3DPoint p;
            int onEdge = 0;
            if (intersectSegmentWithTriangle(piece, triangles_[static_cast<std::size_t>(item.triangle)],
                                             p, onEdge))
                fractions.push_back((p - s).length() / length);
            continue;
        }
        us.clear();
        vs.clear();
        if (!intersectLineWithNurbsSurface(us, vs, *item.surface, piece))
            continue;
        for (std::size_t j = 0; j < us.size() && j < vs.size(); ++j) {
            Qx3DPoint p;
            // The point is computed from the surface parameters and counts only if it lies on the
            // piece itself, not merely on the line through it.
            if (item.surface->getPosition3D(us[j], vs[j], p) && isPointOnSegment(piece, p))
                fractions.push_back((p - s).length() / length);
        }
    }
    // Candidates come in tree order, and two triangles sharing an edge can report the same cut, so
    // the fractions are sorted and thinned.
    return sortAndThin(std::move(fractions));
}

// The box must enclose the curve, maxima first, as faces outside it are not examined. Unlike
// cutFractions(), the result is neither sorted nor thinned, so parameters can repeat.
std::vector<double> QxFaceCutIndex::curveCutParameters(const QxNurbsCurve& curve,
                                                       const std::array<double, 6>& box) const {
    std::vector<int> candidates;
    candidatesOf(candidates, box);
    std::vector<double> parameters;
    std::vector<double> found;
    std::vector<double> us;
    std::vector<double> vs;
    for (int k : candidates) {
        const Item& item = items_[static_cast<std::size_t>(k)];
        found.clear();
        if (item.triangle >= 0) {
            const Qx3DTriangle& triangle = triangles_[static_cast<std::size_t>(item.triangle)];
            if (!findCurveTriangleIntersections(found, curve, triangle))
                continue;
            for (double t : found) {
                Qx3DPoint p;
                // A parameter is kept only if the curve point computed from it lies in the
                // triangle.
                if (curve.getPosition3D(t, p) && isPointInTriangle(p, triangle))
                    parameters.push_back(t);
            }
            continue;
        }
        us.clear();
        vs.clear();
        if (findCurveSurfaceIntersections(us, vs, found, *item.surface, curve))
            parameters.insert(parameters.end(), found.begin(), found.end());
    }
    return parameters;
}
