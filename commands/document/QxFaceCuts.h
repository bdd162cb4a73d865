#pragma once
// Where lines pass through faces: triangles (single ones or the triangles of
// meshes) and NURBS surfaces held in a box index, asked for the cut
// parameters of straight pieces and of curves.

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxBoxTree.h"

#include <array>
#include <memory>
#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

class QxFaceCutIndex {
public:
    QxFaceCutIndex() = default;
    QxFaceCutIndex(const QxFaceCutIndex&) = delete;
    QxFaceCutIndex& operator=(const QxFaceCutIndex&) = delete;

    // Face items in the order they are added; call build() after the last.
    void addTriangle(const Qx3DTriangle& triangle);
    // The surface must outlive the index.
    void addSurface(const QxNurbsSurface& surface);
    // The index over every item's box grown by the tolerance (5e-05).
    void build();

    int getItemCount() const { return static_cast<int>(items_.size()); }

    // Fractions of the piece S → E (|P − S| / |S − E|) at which it passes
    // through a face: through a triangle strictly inside the piece (5e-05 to
    // 0.99995 of it), through a surface at a point of the piece other than
    // its ends. Sorted and thinned (no two closer than 5e-05). Empty for a
    // piece without length.
    std::vector<double> cutFractions(const Qx3DSegment& piece) const;

    // Curve parameters at which the curve passes through a face whose box
    // meets the box (the curve's or its arc's, grown by the tolerance), as
    // found: with a triangle only where the curve's point lies in it.
    std::vector<double> curveCutParameters(const QxNurbsCurve& curve,
                                           const std::array<double, 6>& box) const;

private:
    struct Item {
        int triangle = -1; // into triangles_, or −1 for a surface
        const QxNurbsSurface* surface = nullptr;
    };

    void candidatesOf(std::vector<int>& out, const std::array<double, 6>& box) const;

    std::vector<Item> items_;
    std::vector<Qx3DTriangle> triangles_;
    std::vector<QxFloatBox> boxes_;
    std::unique_ptr<QxBoxTree<int>> index_;
};

// The box of the triangle's corners.
std::array<double, 6> triangleBox(const Qx3DTriangle& triangle);
