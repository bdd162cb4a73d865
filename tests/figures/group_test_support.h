/*
 * Lets a test observe how group nodes drive their joint figures and compare the resulting
 * transforms. The hook is registered for as long as it lives, so a test creates it before the
 * nodes ask for figures and reads its counters afterwards. The comparisons return assertion
 * results instead of plain booleans, so a failed check prints the values that differ. The builders
 * return ready values, and a built node already has its transforms updated.
 */
#pragma once
// Helpers of the group/joint tests: a stand-in joint-figure hook whose figures
// are test figures of type 17, matrix comparisons and small joint builders.

#include "figure_test_support.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Makes test figures of type 17 and counts what the node asks of them.
class GroupTestJointHook : public QxJointFigureHook {
public:
    GroupTestJointHook() { setJointFigureHook(this); }
    // Clears the registration instead of restoring an earlier hook, so of two overlapping
    // instances the first to end leaves none registered.
    ~GroupTestJointHook() override { setJointFigureHook(nullptr); }

    QxModelFigure* createJointFigure(QxGroupNode& node) override {
        // The figure holds one point, the node's position at the time of creation.
        auto* figure = new CoreTestFigure({node.position}, kFigureJoint);
        figure->setGroup(&node);
        ++created;
        return figure;
    }
    void deleteJointFigure(QxModelFigure* figure) override {
        ++deleted;
        delete figure;
    }
    void updateShapeFromNode(QxModelFigure&, QxGroupNode&) override { ++shapeUpdates; }
    void reloadParameters(QxModelFigure&) override { ++parameterReloads; }
    void reloadFrame(QxModelFigure&) override { ++frameReloads; }
    void setPoseTime(QxModelFigure&, double time) override { lastPoseTime = time; }

    int created = 0;
    int deleted = 0;
    int shapeUpdates = 0;
    int parameterReloads = 0;
    int frameReloads = 0;
    // Negative at the start, so a call with time 0 can be told from no call.
    double lastPoseTime = -1.0;
};

inline ::testing::AssertionResult matricesNear(const Qx3DTMatrix& a, const Qx3DTMatrix& b,
                                               double tolerance = 1e-9) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Stops at the first element out of tolerance, so the message names one element even
            // if several differ.
            if (std::fabs(a(i, j) - b(i, j)) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << "): " << a(i, j) << " vs " << b(i, j);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pointsNear(const Qx3DPoint& a, const Qx3DPoint& b,
                                             double tolerance = 1e-9) {
    if (a.equals(b, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

inline Qx3DTMatrix groupTestIdentity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

inline Qx3DTMatrix translationMatrixFor(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    return m;
}

inline QxJointMatrix toJointMatrixFor(const Qx3DTMatrix& m) {
    QxJointMatrix r;
    // Takes the first twelve of the sixteen elements in storage order; the last four are dropped.
    for (int i = 0; i < 12; ++i) {
        r[i] = m.data()[i];
    }
    return r;
}

// A node of the kind at the position with its axis along x and reference
// direction along z.
inline std::unique_ptr<QxGroupNode> makeJoint(int kind, const Qx3DPoint& position,
                                              bool bone = false) {
    auto node = std::make_unique<QxGroupNode>(u"joint", kind);
    node->position = position;
    node->isBone = bone;
    // Has to follow the assignments above, since the transforms are derived from the node's
    // fields.
    node->updateTransforms();
    return node;
}
