/*
 * Copies and clears a member's entry without sharing bones or curves between entries: each is
 * cloned, and a null slot stays null so later indices keep their place. Joint matrices are copied
 * as values under the same node pointers, which the entry does not own.
 */
#include "figures/core/QxMemberEntry.h"

#include "figures/core/QxGroupMembership.h"

bool QxNodeOrder::operator()(const QxGroupNode* a, const QxGroupNode* b) const {
    // A null node counts as serial 0.
    const std::uint64_t ka = a ? groupMembership().serial(*a) : 0;
    const std::uint64_t kb = b ? groupMembership().serial(*b) : 0;
    return ka < kb;
}

QxMemberEntry& QxMemberEntry::assign(const QxMemberEntry& other) {
    // Without this test, the clearing below would empty the source before it is copied.
    if (&other == this) {
        return *this;
    }
    clearItems();
    deleteObjects();
    if (other.boneData) {
        boneData = std::make_unique<QxBoneData>();
        boneData->reserve(other.boneData->size());
        for (const auto& bone : *other.boneData) {
            boneData->push_back(bone ? std::make_unique<QxControlPointBone>(*bone) : nullptr);
        }
        jointMatrices = other.jointMatrices;
    }
    if (other.controlPointPaths) {
        controlPointPaths = std::make_unique<QxControlPointPaths>();
        controlPointPaths->reserve(other.controlPointPaths->size());
        for (const auto& path : *other.controlPointPaths) {
            controlPointPaths->push_back(path ? std::make_unique<QxNurbsCurve>(*path) : nullptr);
        }
    }
    return *this;
}

void QxMemberEntry::clearItems() {
    boneData.reset();
    jointMatrices.clear();
}

void QxMemberEntry::deleteObjects() {
    controlPointPaths.reset();
}
