// The parse tree of a VRML file is freed with the heap exhausted: a deep
// chain and a wide, nested tree go without recursion and without asking for
// memory, as when a refused allocation unwinds the parse.
#include "exchange/vrml/QxVrmlNode.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using fault_injection::AllocationFault;

std::unique_ptr<QxVrmlNode> deepChain(int depth) {
    auto root = std::make_unique<QxVrmlNode>(vrmlTransform, nullptr);
    QxVrmlNode* at = root.get();
    for (int i = 0; i < depth; ++i)
        at = at->adopt(std::make_unique<QxVrmlNode>(vrmlTransform, at));
    return root;
}

// Each level holds `width` leaves and one record that carries the next level.
std::unique_ptr<QxVrmlNode> wideAndDeep(int depth, int width) {
    auto root = std::make_unique<QxVrmlNode>(vrmlGroup, nullptr);
    QxVrmlNode* at = root.get();
    for (int i = 0; i < depth; ++i) {
        for (int k = 0; k < width; ++k)
            at->adopt(std::make_unique<QxVrmlNode>(vrmlShape, at));
        at = at->adopt(std::make_unique<QxVrmlNode>(vrmlGroup, at));
    }
    return root;
}

TEST(VrmlTeardownTest, DeepAndWideTreesAreFreedWithEveryAllocationRefused) {
    std::vector<std::unique_ptr<QxVrmlNode>> trees;
    trees.push_back(deepChain(200000));
    trees.push_back(wideAndDeep(2000, 40));
    for (std::unique_ptr<QxVrmlNode>& tree : trees) {
        AllocationFault exhausted({1, 0, 0});
        tree.reset();
        EXPECT_EQ(exhausted.counted(), 0u);
    }
}

} // namespace
