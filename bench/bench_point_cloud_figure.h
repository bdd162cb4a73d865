/*
 * Supplies a figure whose shape is a bare vector of points, and a chain of joints that carries it
 * as a skin. Control points hand out addresses into that vector, and offsets are added to or taken
 * from it by index, so deformation code works on the stored points directly. The chain owns both
 * the joints and the skin, while the links between them are raw pointers.
 */
#pragma once
// The least figure that posing can deform, for the posing and inverse-
// kinematics benchmarks: a cloud of control points with no drawer, box or undo
// of its own.

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The shape: the points, moved by every transform.
class BenchPoints : public Qx3DFigure {
public:
    explicit BenchPoints(std::vector<Qx3DPoint> p) : points(std::move(p)) {}
    bool transform(const Qx3DTMatrix& m) override {
        for (Qx3DPoint& p : points) {
            p.transform(m);
        }
        return true;
    }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // No box is computed: the result is the single point at the origin, wherever the points
        // are.
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
    }
    std::vector<Qx3DPoint> points;
};

class BenchFigure : public QxModelFigure {
public:
    explicit BenchFigure(std::vector<Qx3DPoint> p) : QxModelFigure(nullptr, new BenchPoints(p)) {}
    // The cast is unchecked, so the shape must stay a BenchPoints. The reference leads to the live
    // points, not to a copy.
    std::vector<Qx3DPoint>& pts() { return static_cast<BenchPoints*>(getShape())->points; }

    int getType() const override { return kFigurePolyline; }
    void getVertices(std::vector<Qx3DPoint>&) const override {}
    Qx3DFigure* newShapeCopy() const override {
        return new BenchPoints(static_cast<BenchPoints*>(getShape())->points);
    }
    QxDrawer* getDrawer() override { return nullptr; }
    QxDrawer* getDrawerForMode(int, int) override { return nullptr; }
    void move(const Qx3DPoint&) override {}
    void turnAbout(const Qx3DTMatrix&, const Qx3DPoint&) override {}
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix&) override { return nullptr; }
    void collectControlPoints(std::vector<QxControlPoint*>& out, bool) override {
        std::vector<Qx3DPoint>& p = pts();
        out.reserve(out.size() + p.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The control point receives the address of an element, so the vector must not grow or
            // be replaced while these objects are in use. New entries go after whatever out
            // already holds.
            out.push_back(new QxControlPoint(static_cast<int>(i), &p[i], this, 0));
        }
    }
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool) override {
        for (std::size_t k = 0; k < indices.size(); ++k) {
            // The lists run in parallel: offsets[k] belongs to point indices[k]. An index listed
            // twice moves its point twice, and indices are not range-checked.
            pts()[static_cast<std::size_t>(indices[k])] += offsets[k];
        }
    }
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override {
        for (std::size_t k = 0; k < indices.size(); ++k) {
            // Undoes offsetControlPoints when given the same two lists, up to floating-point
            // rounding.
            pts()[static_cast<std::size_t>(indices[k])] -= offsets[k];
        }
    }
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction&) override {
        // The influence function is ignored, so the listed points move by their full offsets and
        // no others follow.
        offsetControlPoints(offsets, indices, false);
    }
    QxModelFigure* clone() const override { return nullptr; }
    void assign(const QxModelFigure&) override {}
    void reverse() override {}
};

// A chain of `jointCount` rotate bone joints along x, one unit apart (each the
// child of the one before; with `parentLinks` also naming it as its parent),
// and a skin of n points around x in [0, skinLength] bound to the chain's root.
struct BenchSkinnedChain {
    std::vector<std::unique_ptr<QxGroupNode>> joints;
    std::unique_ptr<BenchFigure> skin;

    BenchSkinnedChain(int jointCount, double skinLength, int n, bool parentLinks) {
        for (int i = 0; i < jointCount; ++i) {
            auto joint = std::make_unique<QxGroupNode>(u"bone", 2);
            joint->position = {double(i), 0.0, 0.0};
            joint->isBone = true;
            joint->updateTransforms();
            if (!joints.empty()) {
                // The raw pointer stays valid after the move below, because moving a unique_ptr
                // leaves the node where it is.
                joints.back()->addChild(joint.get());
                if (parentLinks)
                    joint->setParent(joints.back().get());
            }
            joints.push_back(std::move(joint));
        }
        std::vector<Qx3DPoint> points;
        points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Points sit at the middle of n equal steps: with skinLength 8 and n = 4 they lie at x
            // = 1, 3, 5 and 7. The angle grows by 0.37 radians a point, winding them round x at
            // radius 0.2.
            const double t = skinLength * (i + 0.5) / n;
            const double a = 0.37 * i;
            points.emplace_back(t, 0.2 * std::cos(a), 0.2 * std::sin(a));
        }
        skin = std::make_unique<BenchFigure>(std::move(points));
        // Needs at least one joint, since front() of an empty vector is undefined.
        joints.front()->addMember(skin.get(), true);
    }
    // The skin is declared after the joints and so is destroyed before them. Detaching it first
    // keeps the root from holding a pointer to a destroyed figure.
    ~BenchSkinnedChain() { joints.front()->removeAllMembers(); }
};
