/*
 * Works out how many figures and triangles a parsed scene would produce and reserves them from the
 * read's budget before anything is converted. An explicit stack visits children before parents,
 * and a map keeps one cost per resolved record, so a shared record is walked once but added at
 * each place that uses it. A parent's cost is its own plus the finished costs in the map, which is
 * why the order of the walk matters. The sum over the top-level nodes then meets the budget.
 */
#include "exchange/vrml/QxVrmlExpansion.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/vrml/QxVrmlParseContext.h"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

struct QxVrmlCost {
    std::uint64_t figures = 0;
    std::uint64_t triangles = 0;
};

// Nested uses multiply the counts, so a sum may pass 64 bits. It then stays at the maximum, since
// a wrapped sum could look small enough for the budget. Comparing with max - b keeps the test
// itself from overflowing.
std::uint64_t addSaturated(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

void addCost(QxVrmlCost& to, const QxVrmlCost& more) {
    to.figures = addSaturated(to.figures, more.figures);
    to.triangles = addSaturated(to.triangles, more.triangles);
}

// Children count only under these types. A Switch counts with all its children, whichever one it
// selects.
bool isVrmlGrouping(std::int32_t type) {
    switch (type) {
    case vrmlChildren:
    case vrmlSeparator:
    case vrmlTransformSeparator:
    case vrmlGroup:
    case vrmlBillboard:
    case vrmlSwitch:
    case vrmlCollision:
    case vrmlTransform:
        return true;
    default:
        return false;
    }
}

// Upper bounds of what one conversion of a geometry record makes (the
// primitives have fixed tessellations).
QxVrmlCost geometryCost(QxVrmlNode* node) {
    QxVrmlNode* r = resolveVrmlNode(node);
    if (!isVrmlGeometryType(r))
        return {};
    // Any geometry makes one figure, however many triangles it has.
    QxVrmlCost cost{1, 0};
    switch (r->type) {
    case vrmlIndexedFaceSet:
        if (const auto* index = dynamic_cast<const QxVrmlIndexList*>(
                resolveVrmlNode(static_cast<QxVrmlIndexedFaceSet*>(r)->coordIndex)))
            for (const std::vector<std::int32_t>& polygon : index->polygons)
                cost.triangles += polygon.size() > 2 ? polygon.size() - 2 : 0;
        break;
    case vrmlBox:
        cost.triangles = 12;
        break;
    case vrmlCone:
        cost.triangles = 72;
        break;
    case vrmlCylinder:
        cost.triangles = 144;
        break;
    case vrmlSphere:
        cost.triangles = 1224;
        break;
    case vrmlElevationGrid:
        // A grid of 4 by 3 heights counts 24, while its 6 cells need 12.
        cost.triangles =
            2 * static_cast<std::uint64_t>(static_cast<QxVrmlElevationGrid*>(r)->height.size());
        break;
    case vrmlExtrusion: {
        const auto& e = *static_cast<QxVrmlExtrusion*>(r);
        const std::uint64_t cross = e.crossSection[0].size();
        const std::uint64_t spine = e.spine[0].size();
        // A spine of 2 points and a closed square section of 5 entries count 2 * 3 * 5 = 30. The
        // sides need 8 triangles and the two caps 4.
        cost.triangles = 2 * (spine + 1) * cross;
        break;
    }
    default:
        break;
    }
    return cost;
}

// What one visit of the record makes, not counting its children.
QxVrmlCost ownCost(QxVrmlNode* r) {
    switch (r->type) {
    case vrmlShape:
        return geometryCost(static_cast<QxVrmlShape*>(r)->geometry);
    case vrmlPointLight:
    case vrmlDirectionalLight:
    case vrmlSpotLight:
        return {1, 0};
    default:
        // Also covers geometry standing outside a Shape; other records come back as zero.
        return geometryCost(r);
    }
}

} // namespace

bool reserveVrmlExpansion(QxVrmlParseContext& context) {
    if (context.read == nullptr)
        return true;
    // Post-order walk over the records, each counted once: a record's cost
    // is its own plus its children's (through references). DEF names are
    // bound after their node is read, so references form no cycle; one met
    // on the walk would count nothing.
    std::unordered_map<const QxVrmlNode*, QxVrmlCost> costs;
    const auto costOf = [&](QxVrmlNode* node) -> QxVrmlCost {
        QxVrmlNode* r = resolveVrmlNode(node);
        if (r == nullptr)
            return {};
        const auto found = costs.find(r);
        return found == costs.end() ? QxVrmlCost{} : found->second;
    };
    // A record is pushed with expanded false to be entered, then with true to be summed once its
    // children are done.
    struct Step {
        QxVrmlNode* record;
        bool expanded;
    };
    std::vector<Step> stack;
    QxVrmlCost total;
    for (const auto& top : context.topLevelNodes) {
        stack.push_back({top.get(), false});
        while (!stack.empty()) {
            Step step = stack.back();
            stack.pop_back();
            QxVrmlNode* r = resolveVrmlNode(step.record);
            if (r == nullptr)
                continue;
            if (step.expanded) {
                QxVrmlCost cost = ownCost(r);
                if (isVrmlGrouping(r->type))
                    for (const auto& child : r->children)
                        addCost(cost, costOf(child.get()));
                costs[r] = cost;
                continue;
            }
            // Two uses under one parent may both be on the stack before either is entered; the
            // second ends here.
            if (costs.count(r) != 0)
                continue;
            costs[r] = QxVrmlCost{}; // entered
            // Pushed below its children, so it is popped after all of them have their costs.
            stack.push_back({r, true});
            if (isVrmlGrouping(r->type))
                for (const auto& child : r->children)
                    if (QxVrmlNode* c = resolveVrmlNode(child.get());
                        c != nullptr && costs.count(c) == 0)
                        stack.push_back({c, false});
        }
        // Added even when the walk skipped this node as already counted, because each top-level
        // use is converted again.
        addCost(total, costOf(top.get()));
    }
    QxReadBudget& budget = context.read->batch.budget;
    if (budget.reserveFigures(total.figures) && budget.reserveTriangles(total.triangles))
        return true;
    context.read->messages.push_back({readBudgetMessage(budget), true});
    return false;
}
