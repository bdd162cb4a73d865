/*
 * Copies a set of figures together with their joints, group memberships, bone bindings and
 * animation paths. One pass makes a new node for each joint figure's node, and the next links the
 * new nodes to their parents. A third pass finishes the joints and joins the other clones to their
 * groups, finding the copied nodes through one map. Nodes belong to a local map until they are
 * released into the document's group list; those not released are unlinked before they are
 * destroyed.
 */
#include "operations/QxFigureCopies.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/core/QxMemberEntry.h"
#include "geometry/QxTransforms.h"
#include "operations/QxPlacedFigureCopy.h"

#include <map>

namespace {

// The copies of the nodes of this set, by original node.
using QxNodeCopies = std::map<QxGroupNode*, QxGroupNode*, QxNodeOrder>;

QxGroupNode* copyOf(const QxNodeCopies& copies, QxGroupNode* node) {
    const auto found = copies.find(node);
    return found == copies.end() ? nullptr : found->second;
}

// Every node from the bone up to (not including) the member's node has a copy.
bool boneChainCopied(const QxNodeCopies& copies, QxGroupNode* bone, QxGroupNode* memberNode) {
    // A bone that is not below memberNode is followed up to the top, so all its ancestors must
    // then have copies. A null bone passes.
    for (QxGroupNode* n = bone; n != nullptr && n != memberNode; n = n->getParent())
        if (copyOf(copies, n) == nullptr)
            return false;
    return true;
}

// Multiplies two affine matrices, the second stored as three rows of four with an implied last row
// 0, 0, 0, 1. That row is why p's translation is added in column 3 alone. With a pure translation
// of 10 in x, a value of 2 at row 0, column 3 becomes 12.
QxJointMatrix premultiplied(const Qx3DTMatrix& p, const QxJointMatrix& m) {
    QxJointMatrix out{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k)
                v += p(r, k) * m[static_cast<std::size_t>(k * 4 + c)];
            if (c == 3)
                v += p(r, 3);
            out[static_cast<std::size_t>(r * 4 + c)] = v;
        }
    }
    return out;
}

// The clone joins the copied node with its bindings redirected to the
// copied bones and the bound matrices carried by the placement.
bool joinWithCopiedBones(QxGroupNode& target, QxModelFigure* clone, const QxMemberEntry& entry,
                         const QxNodeCopies& copies, const Qx3DTMatrix& placement) {
    auto boneData = std::make_unique<QxBoneData>();
    boneData->reserve(entry.boneData->size());
    for (const std::unique_ptr<QxControlPointBone>& binding : *entry.boneData) {
        // An empty binding keeps its place, so the positions in the new list match those in the
        // original.
        if (!binding) {
            boneData->push_back(nullptr);
            continue;
        }
        auto copy = QxControlPointBone::copyFrom(*binding);
        for (std::uint32_t i = 0; i < copy->getCount(); ++i) {
            QxGroupNode* joint = nullptr;
            double weight = 0.0;
            copy->getBone(i, joint, weight);
            if (QxGroupNode* copied = copyOf(copies, joint))
                copy->setBone(i, copied, weight);
        }
        boneData->push_back(std::move(copy));
    }
    QxJointMatrixMap matrices;
    for (const auto& [joint, matrix] : entry.jointMatrices) {
        QxGroupNode* copied = copyOf(copies, joint);
        // The placement is multiplied from the left, so the matrices move with the clone. The key
        // changes to the copied joint where there is one.
        matrices[copied != nullptr ? copied : joint] = premultiplied(placement, matrix);
    }
    return target.addMemberWithBoneData(clone, std::move(boneData), std::move(matrices));
}

// A control-point path mirrored in its own frame: every y negated.
void mirrorPathY(QxNurbsCurve& path) {
    std::vector<Qx4DPoint> points = path.getControlPoints();
    for (Qx4DPoint& p : points)
        p.y = -p.y;
    path.setControlPoints(points);
}

// Redirecting is all or nothing: one joint whose chain to the node is not fully copied makes the
// clone an ordinary member. The caller must check entry.boneData first, because it is dereferenced
// here.
bool bonesCopied(const QxMemberEntry& entry, QxGroupNode* node, const QxNodeCopies& copies) {
    if (copyOf(copies, node) == nullptr)
        return false;
    for (const auto& [joint, matrix] : entry.jointMatrices)
        if (!boneChainCopied(copies, joint, node))
            return false;
    for (const std::unique_ptr<QxControlPointBone>& binding : *entry.boneData) {
        if (!binding)
            continue;
        for (std::uint32_t i = 0; i < binding->getCount(); ++i) {
            QxGroupNode* joint = nullptr;
            double weight = 0.0;
            binding->getBone(i, joint, weight);
            if (joint != nullptr && !boneChainCopied(copies, joint, node))
                return false;
        }
    }
    return true;
}

} // namespace

QxCopySet makeCopySet(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                      const Qx3DTMatrix& placement, QxCompoundUndoRecord& record,
                      bool mirrored) {
    QxCopySet set;
    const std::vector<QxModelFigure*> list = document.getFigureList();
    std::vector<QxGroupNode*>& groups = document.getGroupList();

    // The new joints, owned here until they join the document's list.
    QxNodeCopies copies;
    std::map<QxGroupNode*, std::unique_ptr<QxGroupNode>, QxNodeOrder> owned;
    for (const int index : figureIndices) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        QxGroupNode* node = figure->getGroup();
        // Several joint figures can share a node; the first one makes the copy and the rest are
        // skipped.
        if (figure->getType() != kFigureJoint || node == nullptr || copyOf(copies, node) != nullptr)
            continue;
        std::u16string name = node->name;
        document.makeUniqueGroupName(name);
        auto copy = std::make_unique<QxGroupNode>(name, 0);
        copies[node] = copy.get();
        owned[node] = std::move(copy);
    }
    // Linking waits until all copies exist, so a child may come before its parent in
    // figureIndices. The loop must also finish before the third pass, which appends new nodes to
    // this same list.
    for (QxGroupNode* node : groups) {
        QxGroupNode* copy = copyOf(copies, node);
        if (copy == nullptr)
            continue;
        QxGroupNode* parent = node->getParent();
        if (parent == nullptr)
            continue; // a top-level joint's copy stays top-level
        QxGroupNode* copiedParent = copyOf(copies, parent);
        (copiedParent != nullptr ? copiedParent : parent)->addChild(copy);
    }

    for (const int index : figureIndices) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        QxGroupNode* node = figure->getGroup();
        if (figure->getType() == kFigureJoint && node != nullptr) {
            auto found = owned.find(node);
            if (found == owned.end() || !found->second)
                continue; // a second joint figure of the same node
            QxGroupNode* copy = found->second.get();
            {
                // The clone lives for this block alone: it is placed, given the new node and
                // destroyed. jointFigure is cleared afterwards so that the node keeps no pointer
                // to it.
                std::unique_ptr<QxModelFigure> clone = makeBareFigureCopy(*figure);
                placeFigureCopy(*clone, placement, mirrored);
                clone->setGroup(copy);
            }
            copy->jointFigure = nullptr;
            // Releasing leaves a null entry in owned, which marks the node as done for a second
            // joint figure and for the clean-up at the end.
            groups.push_back(found->second.release());
            auto creation = std::make_unique<QxGroupListUndoRecord>(&document, true);
            // The index is that of the node just appended: with 5 groups before, it is 5.
            copy->prepareListRecord(*creation, static_cast<int>(groups.size()) - 1);
            record.addRecord(creation.release());
            set.jointsCopied = true;
            continue;
        }
        std::unique_ptr<QxModelFigure> clone = makeBareFigureCopy(*figure);
        clone->QxModelFigure::setGroup(nullptr);
        if (node != nullptr) {
            QxMemberEntry entry;
            const bool hasEntry = node->copyMemberEntry(entry, figure);
            QxGroupNode* copy = copyOf(copies, node);
            QxGroupNode* target = copy != nullptr ? copy : node;
            // The order of the tests matters: bonesCopied reads boneData, and its true result
            // guarantees that copy is not null.
            if (hasEntry && entry.boneData && bonesCopied(entry, node, copies))
                joinWithCopiedBones(*copy, clone.get(), entry, copies, placement);
            else
                target->addMember(clone.get(), true);
            if (hasEntry && entry.controlPointPaths) {
                // The clone's entry is read back after joining and written again with just the
                // paths replaced.
                QxMemberEntry joined;
                target->copyMemberEntry(joined, clone.get());
                joined.controlPointPaths = std::make_unique<QxControlPointPaths>();
                for (const std::unique_ptr<QxNurbsCurve>& path : *entry.controlPointPaths) {
                    // A null path stays null, so the list keeps its positions.
                    auto copied = path ? std::make_unique<QxNurbsCurve>(*path) : nullptr;
                    if (copied && mirrored)
                        mirrorPathY(*copied);
                    joined.controlPointPaths->push_back(std::move(copied));
                }
                target->setMemberEntry(clone.get(), joined);
            }
        }
        placeFigureCopy(*clone, placement, mirrored);
        set.figures.push_back(std::move(clone));
    }
    // Nodes whose joint figure was not among the figures (cannot happen for
    // joints found through their figures) are dropped with `owned`; unlink
    // them from the parents they were given.
    for (auto& [node, copy] : owned)
        if (copy)
            copy->unlink();
    return set;
}
