/*
 * Derives an element's centre, seed point and batch values from getFieldBounds and evaluate, and
 * decides which elements may blend. The blending question goes from blendsWith through
 * canBlendWith to canGroupsBlend, which looks only at the two groups and their ancestors.
 */
#include "figures/metafield/QxMetaElement.h"

#include "figures/groups/QxGroupNode.h"

namespace {

constexpr int fusionBoundary = 1;
constexpr int fusionLineage = 2;

// The first node with a boundary setting from `node` up to the root (node
// included); null when there is none.
const QxGroupNode* nearestBoundary(const QxGroupNode* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (node->metaballFusion == fusionBoundary) {
            return node;
        }
    }
    return nullptr;
}

// Whether `target` is `node` or one of its ancestors.
bool isSelfOrAncestor(const QxGroupNode* node, const QxGroupNode* target) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == target) {
            return true;
        }
    }
    return false;
}

} // namespace

// The outputs are left untouched when there are no bounds. Bounds of 1 and 4 on an axis give 2.5.
bool QxMetaElement::getCentre(double& x, double& y, double& z) const {
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    if (!getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ)) {
        return false;
    }
    x = 0.5 * (maxX + minX);
    y = 0.5 * (maxY + minY);
    z = 0.5 * (maxZ + minZ);
    return true;
}

void QxMetaElement::evaluateMany(const float* x, const float* y, const float* z,
                                 std::size_t count, double* values) const {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = evaluate(x[i], y[i], z[i]);
    }
}

bool QxMetaElement::getSeedPoint(double& x, double& y, double& z) const {
    return getCentre(x, y, z);
}

bool QxMetaElement::blendsWith(const QxMetaElement& other) const {
    return canBlendWith(other);
}

QxGroupNode* QxMetaElement::getGroup() const {
    return nullptr;
}

bool QxMetaElement::canBlendWith(const QxMetaElement& other) const {
    return canGroupsBlend(getGroup(), other.getGroup());
}

// Gives the same answer with a and b swapped. Two elements without a group count as the same group
// and blend.
bool QxMetaElement::canGroupsBlend(const QxGroupNode* a, const QxGroupNode* b) {
    if (a == b) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        const QxGroupNode* x = a != nullptr ? a : b;
        if (x->metaballFusion == fusionLineage) {
            return false;
        }
        // An element without a group lies outside every boundary, so the other group must have
        // none up to the root.
        return nearestBoundary(x) == nullptr;
    }
    if (a->metaballFusion != fusionLineage && b->metaballFusion != fusionLineage) {
        // Two groups under one boundary blend, and so do two with no boundary at all, as both
        // results are then null.
        return nearestBoundary(a) == nearestBoundary(b);
    }
    // With a lineage group involved, one group must be an ancestor of the other, and the lower one
    // must not be a boundary itself. A lineage group thus blends with its parent but not with a
    // sibling. Boundaries on groups between the two are not looked at.
    if (a->metaballFusion != fusionBoundary && isSelfOrAncestor(a, b)) {
        return true;
    }
    if (b->metaballFusion == fusionBoundary) {
        return false;
    }
    return isSelfOrAncestor(b, a);
}
