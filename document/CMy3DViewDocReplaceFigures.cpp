#include "document/CMy3DViewDoc.h"

#include "document/QxAnimationSettings.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

// The figures leave the list in one pass that rebuilds it; a joint figure
// stands for its joint node, which leaves the group tree (its members stay
// without a group, its children move to its parent). The record's children
// are, in order: the deletion, the group changes of the removed joints'
// members, one group-list record per removed node in group-list order, so
// undo brings back the nodes first, then the memberships, then the figures.
// Everything the figures' pass allocates (the records, their room, the
// rebuilt list's) is taken before the list changes: a heap that runs out
// there leaves the document as it was, and no figure out of both the list
// and the record.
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
    std::size_t deleted = 0;
    std::size_t joints = 0;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (!marked[i])
            continue;
        if (figures_[i]->getType() == kFigureJoint && figures_[i]->getGroup() != nullptr)
            ++joints;
        else
            ++deleted;
    }
    result->reserveRecords(2 + joints);
    auto deletionRecord = std::make_unique<QxDeleteFiguresUndoRecord>(this);
    deletionRecord->reserveFigures(deleted);
    auto membershipsRecord = std::make_unique<QxFigureGroupUndoRecord>(this);
    std::vector<QxGroupNode*> removedNodes;
    removedNodes.reserve(joints);
    std::vector<QxModelFigure*> working = figures_;
    // From here on nothing allocates until the figures are in their places.
    invalidateMetaballField();
    figures_.clear();
    QxDeleteFiguresUndoRecord* const deletion = deletionRecord.get();
    result->addRecord(deletionRecord.release());

    for (std::size_t i = 0; i < working.size(); ++i) {
        QxModelFigure* figure = working[i];
        if (!marked[i]) {
            addFigure(figure);
            continue;
        }
        QxGroupNode* node = figure->getGroup();
        if (figure->getType() == kFigureJoint && node != nullptr) {
            // Taken out below together with its node.
            if (std::find(removedNodes.begin(), removedNodes.end(), node) == removedNodes.end())
                removedNodes.push_back(node);
            addFigure(figure);
            continue;
        }
        deletion->addFigure(figure, static_cast<int>(i));
    }

    const std::unordered_set<QxGroupNode*> leaving(removedNodes.begin(), removedNodes.end());

    QxFigureGroupUndoRecord* const memberships = membershipsRecord.get();
    result->addRecord(membershipsRecord.release());
    if (!leaving.empty()) {
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            QxModelFigure* figure = figures_[i];
            QxGroupNode* node = figure->getGroup();
            if (node == nullptr || figure->getType() == kFigureJoint || leaving.count(node) == 0)
                continue;
            memberships->addFigure(static_cast<int>(i));
            node->removeMember(figure);
        }
    }

    if (!leaving.empty()) {
        std::vector<QxGroupNode*> staying;
        staying.reserve(groups_.size());
        int removed = 0;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            QxGroupNode* node = groups_[i];
            if (leaving.count(node) == 0) {
                staying.push_back(node);
                continue;
            }
            // The record takes the node (and the joint figure out of the
            // figure list) over; the node's children go to its parent.
            auto* record = new QxGroupListUndoRecord(this, false);
            node->prepareListRecord(*record, static_cast<int>(i) - removed);
            node->unlink();
            result->addRecord(record);
            ++removed;
        }
        groups_.swap(staying);
        setGroupsChanged();
    }

    // A metaball surface that runs out of memory leaves nothing changed.
    try {
        if (updateMetaSurface())
            setSceneChanged();
    } catch (...) {
        result->undo();
        throw;
    }
    setSelectionCountsDirty();

    if (viewManager_ != nullptr) {
        QxAnimationSettings& animation = viewManager_->animationSettings();
        if (animation.cameraPath != nullptr &&
            std::find(figures_.begin(), figures_.end(), animation.cameraPath) == figures_.end())
            animation.cameraPath = nullptr;
    }
    return result.release();
}
