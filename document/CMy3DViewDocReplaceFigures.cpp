#include "document/CMy3DViewDoc.h"

#include "document/QxAnimationSettings.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "metaball/QxMetaballDocument.h"

#include <algorithm>
#include <functional>
#include <memory>

// The figures leave the list in one pass that rebuilds it; a joint figure
// stands for its joint node, which leaves the group tree (its members stay
// without a group, its children move to its parent). The record's children
// are, in order: the deletion, the group changes of the removed joints'
// members, one group-list record per removed node in group-list order, so
// undo brings back the nodes first, then the memberships, then the figures.
// Everything the pass allocates is taken before the list changes: the
// records and their room, the rebuilt lists', the members' places in the
// membership record (their entries move into it, not copied), and the room
// the unlinked nodes' children need in the lists they pass through (a node's
// list never holds more than its own children and those of every removed
// node). A heap that runs out there leaves the document as it was, and no
// figure or node out of both the document and the record.
// The metaball field is held through the pass: its element changes are only
// noted (room for three a deleted figure, two a member leaving a node) and
// made on the field after it, region by region with one update, once the
// group tree is in its new state. A failure there is the only one after the
// list changes: the field, still held, has the record's undo take the pass
// back within the room the pass left (the lists keep their capacity, the
// members' places their map nodes, the nodes their children lists and the
// records' spare lists for parents whose last child left), so that figures,
// groups and tree are as they were; a field the failure reached is built
// again from them, at once where the heap has room, else at its next change
// or update.
QxCompoundUndoRecord* CMy3DViewDoc::replaceFiguresWithUndo(const std::vector<int>& indices) {
    const int count = static_cast<int>(figures_.size());
    for (int index : indices) {
        if (index < 0 || index >= count)
            return nullptr;
    }

    QxDrawingLock lock(viewManager_);
    auto result = std::make_unique<QxCompoundUndoRecord>();
    std::vector<bool> marked(figures_.size(), false);
    for (int index : indices)
        marked[static_cast<std::size_t>(index)] = true;
    const auto standsForNode = [](const QxModelFigure* figure) {
        return figure->getType() == kFigureJoint && figure->getGroup() != nullptr;
    };
    std::size_t deleted = 0;
    std::size_t joints = 0;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (!marked[i])
            continue;
        if (standsForNode(figures_[i]))
            ++joints;
        else
            ++deleted;
    }
    result->reserveRecords(2 + joints);
    auto deletionRecord = std::make_unique<QxDeleteFiguresUndoRecord>(this);
    deletionRecord->reserveFigures(deleted);
    auto membershipsRecord = std::make_unique<QxFigureGroupUndoRecord>(this);

    // The removed nodes, sorted for lookup.
    std::vector<QxGroupNode*> removedNodes;
    removedNodes.reserve(joints);
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (marked[i] && standsForNode(figures_[i]))
            removedNodes.push_back(figures_[i]->getGroup());
    }
    std::sort(removedNodes.begin(), removedNodes.end(), std::less<>());
    removedNodes.erase(std::unique(removedNodes.begin(), removedNodes.end()), removedNodes.end());
    const auto isRemoved = [&removedNodes](QxGroupNode* node) {
        return std::binary_search(removedNodes.begin(), removedNodes.end(), node, std::less<>());
    };
    std::vector<QxGroupNode*> staying;
    std::vector<std::unique_ptr<QxGroupListUndoRecord>> nodeRecords;
    std::size_t leavingMembers = 0;
    if (!removedNodes.empty()) {
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            const QxModelFigure* figure = figures_[i];
            if (!marked[i] && figure->getType() != kFigureJoint && figure->getGroup() != nullptr &&
                isRemoved(figure->getGroup()))
                ++leavingMembers;
        }
        membershipsRecord->reserveFigures(leavingMembers);
        const auto childCount = [](const QxGroupNode* node) -> std::size_t {
            const std::vector<QxGroupNode*>* children = node->getChildren();
            return children != nullptr ? children->size() : 0;
        };
        std::size_t moving = 0;
        for (const QxGroupNode* node : removedNodes)
            moving += childCount(node);
        std::size_t underParent = 0;
        for (const QxGroupNode* node : removedNodes) {
            if (node->getParent() != nullptr)
                underParent = std::max(underParent, childCount(node->getParent()) + moving);
        }
        for (const QxGroupNode* node : removedNodes) {
            for (QxGroupNode* above = node->getParent(); above != nullptr;
                 above = above->getParent()) {
                above->reserveChildren(childCount(above) + moving);
                if (!isRemoved(above))
                    break;
            }
        }
        staying.reserve(groups_.size());
        const auto listed =
            static_cast<std::size_t>(std::count_if(groups_.begin(), groups_.end(), isRemoved));
        nodeRecords.reserve(listed);
        for (std::size_t k = 0; k < listed; ++k) {
            nodeRecords.push_back(std::make_unique<QxGroupListUndoRecord>(this, false));
            nodeRecords.back()->reserveChildren(moving);
            if (underParent != 0)
                nodeRecords.back()->reserveSpare(underParent);
        }
    }
    std::vector<QxModelFigure*> working = figures_;
    metaballs_->holdElementChanges(3 * deleted + 2 * leavingMembers);
    // From here on nothing allocates until the field is built again.
    figures_.clear();
    QxDeleteFiguresUndoRecord* const deletion = deletionRecord.get();
    result->addRecord(deletionRecord.release());

    for (std::size_t i = 0; i < working.size(); ++i) {
        QxModelFigure* figure = working[i];
        // A joint figure standing for its node is taken out below with it.
        if (!marked[i] || standsForNode(figure)) {
            addFigure(figure);
            continue;
        }
        deletion->addFigure(figure, static_cast<int>(i));
    }

    QxFigureGroupUndoRecord* const memberships = membershipsRecord.get();
    result->addRecord(membershipsRecord.release());
    if (!removedNodes.empty()) {
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            QxModelFigure* figure = figures_[i];
            QxGroupNode* node = figure->getGroup();
            if (node == nullptr || figure->getType() == kFigureJoint || !isRemoved(node))
                continue;
            memberships->takeFigure(static_cast<int>(i));
        }

        std::size_t next = 0;
        int removed = 0;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            QxGroupNode* node = groups_[i];
            if (!isRemoved(node)) {
                staying.push_back(node);
                continue;
            }
            // The record takes the node (and the joint figure out of the
            // figure list) over; the node's children go to its parent.
            std::unique_ptr<QxGroupListUndoRecord>& record = nodeRecords[next++];
            node->prepareListRecord(*record, static_cast<int>(i) - removed);
            node->unlink();
            result->addRecord(record.release());
            ++removed;
        }
        groups_.swap(staying);
        setGroupsChanged();
    }

    // On a failure the record is undone while the field is held.
    if (metaballs_->applyHeldElementChanges(*result))
        setSceneChanged();
    setSelectionCountsDirty();

    if (viewManager_ != nullptr) {
        QxAnimationSettings& animation = viewManager_->animationSettings();
        if (animation.cameraPath != nullptr &&
            std::find(figures_.begin(), figures_.end(), animation.cameraPath) == figures_.end())
            animation.cameraPath = nullptr;
    }
    return result.release();
}
