// Which metaball elements may blend, by the fusion settings of their groups.

#include "figures/groups/QxGroupNode.h"
#include "figures/metafield/QxMetaElement.h"
#include "meta_test_ball.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// root (0)
// |- boundaryA (1) -- inA1 (0), inA2 (0) -- deepA (0) below inA2, lineageA (2) below boundaryA
// |- boundaryB (1) -- inB (0)
// |- lineage (2) -- lineageChild (0) -- lineageGrandchild (0)
// |- sibling (0)
// `- plain (0)
class BlendTree : public ::testing::Test {
protected:
    QxGroupNode* add(const char* name, QxGroupNode* parent, int fusion) {
        nodes.push_back(std::make_unique<QxGroupNode>());
        QxGroupNode* node = nodes.back().get();
        node->setParent(parent);
        node->metaballFusion = fusion;
        names[node] = name;
        return node;
    }

    void SetUp() override {
        root = add("root", nullptr, 0);
        boundaryA = add("boundaryA", root, 1);
        inA1 = add("inA1", boundaryA, 0);
        inA2 = add("inA2", boundaryA, 0);
        deepA = add("deepA", inA2, 0);
        lineageA = add("lineageA", boundaryA, 2);
        boundaryB = add("boundaryB", root, 1);
        inB = add("inB", boundaryB, 0);
        lineage = add("lineage", root, 2);
        lineageChild = add("lineageChild", lineage, 0);
        lineageGrandchild = add("lineageGrandchild", lineageChild, 0);
        sibling = add("sibling", root, 0);
        plain = add("plain", root, 0);
    }

    std::string name(const QxGroupNode* node) { return node ? names[node] : "none"; }

    std::vector<std::unique_ptr<QxGroupNode>> nodes;
    std::map<const QxGroupNode*, std::string> names;
    QxGroupNode* root = nullptr;
    QxGroupNode* boundaryA = nullptr;
    QxGroupNode* inA1 = nullptr;
    QxGroupNode* inA2 = nullptr;
    QxGroupNode* deepA = nullptr;
    QxGroupNode* lineageA = nullptr;
    QxGroupNode* boundaryB = nullptr;
    QxGroupNode* inB = nullptr;
    QxGroupNode* lineage = nullptr;
    QxGroupNode* lineageChild = nullptr;
    QxGroupNode* lineageGrandchild = nullptr;
    QxGroupNode* sibling = nullptr;
    QxGroupNode* plain = nullptr;
};

TEST_F(BlendTree, CanBlendWithFollowsTheFusionSettingsInBothOrders) {
    struct Case {
        QxGroupNode* a;
        QxGroupNode* b;
        bool blends;
    };
    const std::vector<Case> cases = {
        // The same group always blends, whatever its setting.
        {nullptr, nullptr, true},
        {plain, plain, true},
        {boundaryA, boundaryA, true},
        {inA1, inA1, true},
        {lineage, lineage, true},
        // No group against a group: only without a boundary above and not setting 2.
        {nullptr, plain, true},
        {nullptr, root, true},
        {nullptr, inA1, false},
        {nullptr, deepA, false},
        {nullptr, boundaryA, false},
        {nullptr, lineage, false},
        {nullptr, lineageChild, true},
        // Below the same boundary (nearest boundary is the same node).
        {inA1, inA2, true},
        {inA1, deepA, true},
        {boundaryA, deepA, true},
        // Below different boundaries, or a boundary against outside.
        {inA1, inB, false},
        {boundaryA, boundaryB, false},
        {inA1, plain, false},
        {inA1, root, false},
        // Setting 2: only along the direct line of ancestors and descendants.
        {lineage, root, true},
        {lineage, lineageChild, true},
        {lineage, lineageGrandchild, true},
        {lineage, sibling, false},
        {lineage, plain, false},
        {lineage, inA1, false},
        {lineageA, boundaryA, true},
        {lineageA, inA1, false},
        {lineageA, root, true},
        // Below a setting-2 node without boundaries the usual rule holds.
        {lineageChild, sibling, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.a) + " / " + name(c.b));
        const MetaTestBall first(0, 0, 0, 1, 1, c.a);
        const MetaTestBall second(0, 0, 0, 1, 1, c.b);
        EXPECT_EQ(first.canBlendWith(second), c.blends);
        EXPECT_EQ(second.canBlendWith(first), c.blends);
        EXPECT_EQ(first.blendsWith(second), c.blends);
    }
}

TEST_F(BlendTree, MakingAnAncestorABoundaryEndsBlendingWithUngroupedElements) {
    EXPECT_TRUE(QxMetaElement::canGroupsBlend(nullptr, plain));
    EXPECT_TRUE(QxMetaElement::canGroupsBlend(plain, sibling));
    root->metaballFusion = 1;
    EXPECT_FALSE(QxMetaElement::canGroupsBlend(nullptr, plain));
    // Both now find the root as their nearest boundary; inA1 still finds boundaryA.
    EXPECT_TRUE(QxMetaElement::canGroupsBlend(plain, sibling));
    EXPECT_FALSE(QxMetaElement::canGroupsBlend(plain, inA1));
}

// The base answers no group, so an element kind that keeps the default
// blends with everything that accepts ungrouped elements.
class Ungrouped final : public QxMetaElement {
public:
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = 2;
        maxY = 4;
        maxZ = 6;
        minX = 0;
        minY = -4;
        minZ = 1;
        return true;
    }
    double evaluate(double, double, double) const override { return 0.0; }
};

TEST(MetaElement, DefaultsReportNoGroupAndTheFieldBoxCentre) {
    Ungrouped element;
    element.group = nullptr;
    EXPECT_EQ(element.getGroup(), nullptr);
    double x = -1;
    double y = -1;
    double z = -1;
    ASSERT_TRUE(element.getCentre(x, y, z));
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(z, 3.5);
}

} // namespace
