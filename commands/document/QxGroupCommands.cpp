/*
 * Moves selected figures between groups, each command as one undoable history entry. The commands
 * first turn the selection into figure indices and filter them, then change memberships under a
 * drawing lock while a record notes every figure. Adding and removing share one helper, with a
 * null target meaning no group; grouping has its own sequence because it also creates a node and
 * records the change to the group list. Redrawing is left until the lock is released.
 */
#include "commands/document/QxGroupCommands.h"

#include "commands/QxAddToGroupForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* onlyJointsSelected =
    u"この操作は、関節以外の図形を選択してから行ってください。";
constexpr const char16_t* noneGrouped =
    u"この操作は、グループに属している図形を選択してから行ってください。";

// Whole selected figures of any type.
QxCommandSelectionRequest groupSelectionRequest(const char16_t* caption) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = false;
    request.caption = caption;
    return request;
}

// Keeps the order of the targets. The results are still indices into the document's figure list,
// not positions in the filtered list.
std::vector<int> withoutJointFigures(CMy3DViewDoc& document, const std::vector<int>& targets) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    std::vector<int> kept;
    for (const int index : targets)
        if (list[static_cast<std::size_t>(index)]->getType() != kFigureJoint)
            kept.push_back(index);
    return kept;
}

// Pairs with unlockAfterGroupEdit, so no path may return between the two. The metaball field is
// invalidated here and refreshed by the callers once the memberships are final.
void lockForGroupEdit(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = document.viewManager())
        views->lockDrawing();
    document.invalidateMetaballField();
}

void unlockAfterGroupEdit(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = document.viewManager())
        views->unlockDrawing();
}

void redrawAfterGroupEdit(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = document.viewManager())
        views->redraw(false);
}

// Moves every listed figure from its group to `target` (none: out of every
// group), noting each first in the record.
void moveFiguresToGroup(CMy3DViewDoc& document, const std::vector<int>& figures,
                        QxGroupNode* target, QxFigureGroupUndoRecord& record) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : figures) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // Recorded while the figure is still in its old group; after removeMember that membership
        // would no longer be there to note.
        record.addFigure(index);
        // The figure leaves its old group before joining the new one, so it is not listed as a
        // member of both. An ungrouped figure skips this step.
        if (QxGroupNode* old = figure->getGroup())
            old->removeMember(figure);
        if (target != nullptr)
            target->addMember(figure, true);
    }
}

// Moves the figures into `target` (none: out of their groups) under the
// drawing lock as one history entry `name`; the caller redraws.
void moveFiguresWithEntry(CMy3DViewDoc& document, const std::vector<int>& figures,
                          QxGroupNode* target, const std::u16string& name) {
    lockForGroupEdit(document);
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = name;
    auto memberships = std::make_unique<QxFigureGroupUndoRecord>(&document);
    moveFiguresToGroup(document, figures, target, *memberships);
    // The compound record takes over the membership record, and the document then takes over the
    // compound, so neither is touched here after its release().
    entry->addRecord(memberships.release());
    document.addUndoRecord(entry.release());
    document.refreshMetaballField();
    unlockAfterGroupEdit(document);
    document.setSceneChanged();
    document.setModified();
}

} // namespace

void onGroupFigures(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, groupSelectionRequest(u"グループ化"), 32810, targets))
        return;
    const std::vector<int> figures = withoutJointFigures(document, targets);
    if (figures.empty()) {
        showCommandMessage(document, onlyJointsSelected);
        return;
    }
    QxCommandDialogs* dialogs = commandDialogs();
    if (dialogs == nullptr)
        return;
    // The suggested name ends in the group count plus one: with two groups in the list it is
    // "グループ3". It is a suggestion only and is not checked against existing names.
    std::u16string name = u"グループ";
    const std::string number = std::to_string(document.getGroupList().size() + 1);
    name.append(number.begin(), number.end());
    // Nothing has been changed or locked up to this point, so cancelling the name input needs no
    // cleanup.
    if (!dialogs->inputName(u"新しいグループ名の入力", u"グループ名を入力して下さい。", name))
        return;

    lockForGroupEdit(document);
    // The unique_ptr holds the node while the figures join it; ownership passes to the document's
    // group list below.
    auto node = std::make_unique<QxGroupNode>(name, 0);
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"図形のグループ化";
    auto memberships = std::make_unique<QxFigureGroupUndoRecord>(&document);
    moveFiguresToGroup(document, figures, node.get(), *memberships);
    entry->addRecord(memberships.release());
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    groups.push_back(node.release());
    // The creation record is prepared once the node is in the list, because it needs the node's
    // final index, the last one. It follows the membership record in the same entry, so one undo
    // step covers both changes.
    auto creation = std::make_unique<QxGroupListUndoRecord>(&document, true);
    groups.back()->prepareListRecord(*creation, static_cast<int>(groups.size()) - 1);
    entry->addRecord(creation.release());
    document.addUndoRecord(entry.release());
    document.refreshMetaballField();
    unlockAfterGroupEdit(document);
    document.setSceneChanged();
    document.setGroupsChanged();
    document.setModified();
    redrawAfterGroupEdit(document);
}

void onAddFiguresToGroup(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, groupSelectionRequest(u"グループ/関節に追加"), 33130,
                            targets))
        return;
    const std::vector<int> figures = withoutJointFigures(document, targets);
    if (figures.empty()) {
        showCommandMessage(document, onlyJointsSelected);
        return;
    }
    // The chooser opens with the group list window's expanded items; the
    // window itself steps aside while the chooser runs.
    QxViewManagerServices* views = document.viewManager();
    // Stays empty when the group list window is not shown, and the chooser then gets no expanded
    // items.
    std::vector<QxGroupNode*> expanded;
    bool windowHidden = false;
    if (views != nullptr && views->isGroupListWindowShown()) {
        expanded = views->groupListExpandedNodes();
        views->setGroupListWindowShown(false);
        windowHidden = true;
    }
    // Called on both the cancelled and the completed path. windowHidden is set only where views is
    // non-null, so the lambda needs no null check. The rebuild lets the window show the
    // memberships as they now stand.
    const auto showWindowAgain = [&] {
        if (windowHidden) {
            views->setGroupListWindowShown(true);
            views->rebuildGroupListWindow();
        }
    };
    int chosen = -1;
    const bool confirmed = chooseGroupForFigures(document, expanded, chosen);
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    // The value -1 is a valid choice and means no group. With three groups, 0 to 2 pick a group,
    // -1 takes the figures out of their groups, and 3 or -2 is treated like a cancel.
    if (!confirmed || chosen >= static_cast<int>(groups.size()) || chosen < -1) {
        showWindowAgain();
        return;
    }
    QxGroupNode* target = chosen < 0 ? nullptr : groups[static_cast<std::size_t>(chosen)];

    moveFiguresWithEntry(document, figures, target, u"グループに追加");
    showWindowAgain();
    redrawAfterGroupEdit(document);
}

bool onUpdateAddFiguresToGroup(const CMy3DViewDoc& document) {
    // The const_cast is there to call getGroupList on a const document; the list is only tested
    // for being empty.
    return !const_cast<CMy3DViewDoc&>(document).getGroupList().empty() &&
           onUpdateFiguresShown(document);
}

void onRemoveFiguresFromGroup(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, groupSelectionRequest(u"グループ/関節から削除"), 32811,
                            targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Only figures that have a group are passed on, so the history entry does not list figures for
    // which nothing changes.
    std::vector<int> grouped;
    for (const int index : targets)
        if (list[static_cast<std::size_t>(index)]->getGroup() != nullptr)
            grouped.push_back(index);
    if (grouped.empty()) {
        showCommandMessage(document, noneGrouped);
        return;
    }

    moveFiguresWithEntry(document, grouped, nullptr, u"グループから削除");
    redrawAfterGroupEdit(document);
}
