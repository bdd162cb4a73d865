/*
 * Turns the nodes selected in the group tree into changes on the document. The select, visibility
 * and lock commands widen the selection through walkNodes into a list and a set of marked nodes,
 * while delete and drop build their own sets and use releaseMembers to take figures out of groups.
 * State that a command overwrites itself is noted in an undo record before the overwrite, and
 * finished records go to the document as raw pointers given up by their unique_ptr. The tree model
 * is a second picture of the same hierarchy, so commands that alter nodes also update it. A new
 * joint is the exception to the direct path, since its creation record may be handed to a
 * placement operation.
 */
#include "operations/QxGroupListCommands.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFigureVisibilityUndoRecord.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFormDialog.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxPart.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxGroupTreeModel.h"
#include "operations/QxJointPlacement.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using NodeSet = std::unordered_set<const QxGroupNode*>;

constexpr const char16_t* chooseNodesFirst =
    u"この操作は、一覧からグループ/関節を選択してから行ってください。";
constexpr const char16_t* chooseUnlockedFirst =
    u"この操作は、一覧から固定されていないグループ/関節を選択してから行ってください。";
constexpr const char16_t* chooseLockedFirst =
    u"この操作は、一覧から固定されているグループ/関節を選択してから行ってください。";
constexpr const char16_t* lockedNotSelected =
    u"選択ロックされているグループ/関節の図形は選択されません。";

// May return null for a document without a view manager, so callers test the result before they
// use its members.
QxViewManagerServices* viewsOf(CMy3DViewDoc& document) {
    return document.viewManager();
}

void resetInteraction(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = viewsOf(document))
        views->resetInteractionUnlessPersistent();
}

void redrawViews(CMy3DViewDoc& document) {
    if (QxViewManagerServices* views = viewsOf(document))
        views->redraw(false);
}

// The walk over the selected nodes. `contributes` decides whether a listed
// node adds its descendants; with `selectedOnly` only the selected nodes
// themselves are examined.
template <class Rule>
std::vector<QxGroupNode*> walkNodes(const std::vector<QxGroupNode*>& selected, bool selectedOnly,
                                    Rule&& contributes, NodeSet& marked) {
    // `marked` doubles as the duplicate filter: a node enters the list the first time it is met,
    // even when it is both selected and a descendant of another selected node. A node for which
    // `contributes` is false still stays in the list and in `marked`; the rule decides about its
    // descendants.
    std::vector<QxGroupNode*> list;
    for (QxGroupNode* node : selected)
        if (marked.insert(node).second)
            list.push_back(node);
    // The limit is fixed before descendants are appended. With A and B selected and C below A, the
    // list grows from [A, B] to [A, B, C]; `selectedOnly` stops after index 1, so C is listed but
    // the rule is not asked about it. Otherwise the limit is the largest size_t and C is examined
    // too.
    const std::size_t examined = selectedOnly ? list.size() : static_cast<std::size_t>(-1);
    // Indexing is required here: push_back in the body can reallocate the vector, which would
    // invalidate iterators and a range-based loop.
    for (std::size_t i = 0; i < list.size() && i < examined; ++i) {
        QxGroupNode* node = list[i];
        if (!contributes(node))
            continue;
        std::vector<QxGroupNode*> descendants;
        node->getDescendants(descendants);
        for (QxGroupNode* d : descendants)
            if (marked.insert(d).second)
                list.push_back(d);
    }
    return list;
}

// Gives positions in the document's figure list, in ascending order, because the selection record
// addresses figures by index. Figures without a group are left out.
std::vector<std::uint32_t> figuresOfGroups(CMy3DViewDoc& document, const NodeSet& marked) {
    std::vector<std::uint32_t> indices;
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxGroupNode* group = figures[i]->getGroup();
        if (group != nullptr && marked.count(group) != 0)
            indices.push_back(static_cast<std::uint32_t>(i));
    }
    return indices;
}

// Shared body of the select and deselect commands. The interaction is reset before the selection
// test, so this happens even when the command ends with the message that nothing is chosen.
void changeGroupSelection(CMy3DViewDoc& document, QxGroupTreeModel& tree, bool select) {
    resetInteraction(document);
    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    if (selected.empty()) {
        showCommandMessage(document, chooseNodesFirst);
        return;
    }
    NodeSet marked;
    // Captured by the lambda so that several locked nodes in one walk give a single message.
    // Deselecting skips the lock test and walks through locked nodes as well.
    bool warned = false;
    walkNodes(
        selected, false,
        [&](QxGroupNode* node) {
            if (select && node->selectionLocked) {
                if (!warned)
                    showCommandMessage(document, lockedNotSelected);
                warned = true;
                return false;
            }
            return true;
        },
        marked);
    const std::vector<std::uint32_t> indices = figuresOfGroups(document, marked);
    // Without a matching figure no history entry is made, though the views are still redrawn. When
    // there are some, the selection change goes through the record's setFigures; nothing else here
    // touches the figures' selection.
    if (!indices.empty()) {
        auto entry = std::make_unique<QxCompoundUndoRecord>();
        entry->name = select ? u"図形の選択" : u"図形の選択解除";
        auto selection = std::make_unique<QxSelectionUndoRecord>(&document);
        selection->setFigures(indices, select);
        entry->addRecord(selection.release());
        document.addUndoRecord(entry.release());
        document.setSelectionCountsDirty();
    }
    redrawViews(document);
}

// Marks the selected nodes with their descendants whatever their lock state, then works in two
// passes: the first records the matching figures, the second changes them.
void changeGroupVisibility(CMy3DViewDoc& document, QxGroupTreeModel& tree, bool show) {
    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    if (selected.empty()) {
        showCommandMessage(document, chooseNodesFirst);
        return;
    }
    NodeSet marked;
    walkNodes(
        selected, false, [](QxGroupNode*) { return true; }, marked);
    resetInteraction(document);
    auto record = std::make_unique<QxFigureVisibilityUndoRecord>(&document);
    std::vector<QxModelFigure*> changed;
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxGroupNode* group = figures[i]->getGroup();
        if (group == nullptr || marked.count(group) == 0)
            continue;
        // The index is noted while the figure still has its old visibility; setVisible runs in the
        // last loop, after both lists have been recorded.
        record->recordFigure(static_cast<std::uint32_t>(i));
        changed.push_back(figures[i]);
    }
    // Figures inside part definitions have indices of their own, counted within part->figures,
    // which is why recordPartFigure takes the part along with the index.
    for (QxPart* part : document.getPartList()) {
        for (std::size_t i = 0; i < part->figures.size(); ++i) {
            QxGroupNode* group = part->figures[i]->getGroup();
            if (group == nullptr || marked.count(group) == 0)
                continue;
            record->recordPartFigure(part, static_cast<std::uint32_t>(i));
            changed.push_back(part->figures[i]);
        }
    }
    for (QxModelFigure* figure : changed) {
        // Hiding deselects the figure first, so a hidden figure does not stay selected. Showing
        // leaves the selection state alone.
        if (!show)
            figure->select(false);
        figure->setVisible(show);
    }
    // An empty record is dropped by its unique_ptr instead of becoming a history step without
    // effect. The document is marked modified in either case.
    if (!record->isEmpty())
        document.addUndoRecord(record.release());
    document.setModified();
    document.setSelectionCountsDirty();
    document.setSceneChanged();
    redrawViews(document);
}

// Chooses the figure types for which locking a group also clears the partial selection; other
// types are passed over.
bool hasPartialSelection(int type) {
    return type == 3 || type == 4 || type == 12 || type == 13 || type == 15;
}

// The top of the chain of bone joints a bone joint belongs to.
QxGroupNode* topBoneOf(QxGroupNode* node) {
    // Climbs while the direct parent is a bone joint, so a plain group or ordinary joint in
    // between ends the chain. For bones a > b > c under a plain group, starting at c gives a. A
    // node whose parent is not a bone joint is returned itself, so callers check isBoneJoint on
    // the starting node first.
    QxGroupNode* top = node;
    while (top->getParent() != nullptr && top->getParent()->isBoneJoint())
        top = top->getParent();
    return top;
}

// Takes every figure (joint figures excepted) of a marked group out of it,
// noting each in the record; with `parts` also the part definitions' figures.
void releaseMembers(CMy3DViewDoc& document, const NodeSet& marked, QxFigureGroupUndoRecord& record,
                    bool parts) {
    std::vector<QxModelFigure*>& figures = document.getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxModelFigure* figure = figures[i];
        QxGroupNode* group = figure->getGroup();
        // Joint figures keep their group, as do figures of groups that are not marked.
        if (figure->getType() == kFigureJoint || group == nullptr || marked.count(group) == 0)
            continue;
        // The figure is noted while getGroup still returns the old group. Then both sides of the
        // link are cut, the group's member list and the figure's own pointer; changing one alone
        // would leave them contradicting each other.
        record.addFigure(static_cast<int>(i));
        group->removeMember(figure);
        figure->setGroup(nullptr);
    }
    if (!parts)
        return;
    for (QxPart* part : document.getPartList()) {
        for (std::size_t i = 0; i < part->figures.size(); ++i) {
            QxModelFigure* figure = part->figures[i];
            QxGroupNode* group = figure->getGroup();
            if (figure->getType() == kFigureJoint || group == nullptr || marked.count(group) == 0)
                continue;
            // The index counts within this part's list, so the record gets the list's address with
            // it.
            record.addListFigure(static_cast<int>(i), &part->figures);
            group->removeMember(figure);
            figure->setGroup(nullptr);
        }
    }
}

// The joint that onNewGroup has handed to placement, or null when there is none or no view
// manager. Tree rebuilds are given it along with the group list.
QxGroupNode* pendingJointOf(CMy3DViewDoc& document) {
    QxViewManagerServices* views = viewsOf(document);
    return views != nullptr ? views->pendingGroupNode : nullptr;
}

} // namespace

void onSelectGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    changeGroupSelection(document, tree, true);
}

void onDeselectGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    changeGroupSelection(document, tree, false);
}

void onShowGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    changeGroupVisibility(document, tree, true);
}

void onHideGroupFigures(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    changeGroupVisibility(document, tree, false);
}

// Locks the selected nodes and the descendants of those that were not locked yet. Three records
// share one entry: whole-figure selection, partial selection and group attributes.
void onLockGroupSelection(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    if (selected.empty()) {
        showCommandMessage(document, chooseUnlockedFirst);
        return;
    }
    NodeSet marked;
    const std::vector<QxGroupNode*> list = walkNodes(
        selected, true, [](QxGroupNode* node) { return !node->selectionLocked; }, marked);

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"関節の固定";
    auto selection = std::make_unique<QxSelectionUndoRecord>(&document);
    auto partial = std::make_unique<QxPartialSelectionUndoRecord>(&document);
    auto attributes = std::make_unique<QxGroupAttributesUndoRecord>(&document, false);
    std::vector<std::uint32_t> deselect;
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    for (QxGroupNode* node : list) {
        // Must come before lockSelection, so that the record sees the node's lock state from
        // before the command.
        attributes->addGroup(node);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            QxModelFigure* figure = figures[i];
            if (figure->getGroup() != node)
                continue;
            // Figures selected as a whole are collected and deselected together after the loop.
            // Partial selection is cleared figure by figure and does not depend on isSelected.
            if (figure->isSelected())
                deselect.push_back(static_cast<std::uint32_t>(i));
            if (hasPartialSelection(figure->getType()))
                partial->clearParts(static_cast<std::uint32_t>(i));
        }
        node->lockSelection(true);
    }
    selection->setFigures(deselect, false);
    for (QxGroupNode* node : list)
        node->lockSelection(true);
    entry->addRecord(selection.release());
    entry->addRecord(partial.release());
    entry->addRecord(attributes.release());
    document.addUndoRecord(entry.release());
    document.setModified();
    document.setSelectionCountsDirty();
    tree.setLockOverlay(list, true);
    redrawViews(document);
}

// The counterpart of locking: a selected node that is locked brings its descendants along, one
// that is already unlocked stands alone in the list. Figures that were deselected by locking are
// not selected again, so the entry holds just the attributes record.
void onUnlockGroupSelection(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    if (selected.empty()) {
        showCommandMessage(document, chooseLockedFirst);
        return;
    }
    NodeSet marked;
    const std::vector<QxGroupNode*> list = walkNodes(
        selected, true, [](QxGroupNode* node) { return node->selectionLocked; }, marked);
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"グループ/関節の固定解除";
    auto attributes = std::make_unique<QxGroupAttributesUndoRecord>(&document, false);
    for (QxGroupNode* node : list) {
        attributes->addGroup(node);
        node->lockSelection(false);
    }
    entry->addRecord(attributes.release());
    document.addUndoRecord(entry.release());
    document.setModified();
    tree.setLockOverlay(list, false);
}

void onDeleteGroups(CMy3DViewDoc& document, QxGroupTreeModel& tree) {
    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    if (selected.empty()) {
        showCommandMessage(document, chooseNodesFirst);
        return;
    }
    // This first set decides which groups lose their figures, not which nodes are deleted. For a
    // selected bone joint the top of its chain is added, so that group's figures are released even
    // if the top itself is not selected. Descendants of selected nodes are not added.
    NodeSet marked(selected.begin(), selected.end());
    for (QxGroupNode* node : selected)
        if (node->isBoneJoint())
            marked.insert(topBoneOf(node));

    resetInteraction(document);
    QxViewManagerServices* views = viewsOf(document);
    // Held through a pointer so that it can be released early: it spans the list changes and the
    // metaball refresh, and is gone before the tree is rebuilt and the views are redrawn.
    auto lock = std::make_unique<QxDrawingLock>(views);
    document.invalidateMetaballField();

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"グループ/関節削除";
    auto memberships = std::make_unique<QxFigureGroupUndoRecord>(&document);
    releaseMembers(document, marked, *memberships, true);
    entry->addRecord(memberships.release());

    // Top bones lose their members but stay unless selected themselves.
    marked = NodeSet(selected.begin(), selected.end());
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    // Nodes that survive are gathered here and swapped in after the loop, so the document's list
    // keeps its length and indices while it is being walked.
    std::vector<QxGroupNode*> staying;
    staying.reserve(groups.size());
    int removed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        QxGroupNode* node = groups[i];
        if (marked.count(node) == 0) {
            staying.push_back(node);
            continue;
        }
        auto* record = new QxGroupListUndoRecord(&document, false);
        // The stored index is the position once the earlier removals are done. From [A, B, C, D]
        // without B and D, B is noted at 1 and D at 3 - 1 = 2; putting them back last first gives
        // [A, C, D] and then [A, B, C, D]. The record is prepared before unlink, while the node
        // still has its place in the hierarchy.
        node->prepareListRecord(*record, static_cast<int>(i) - removed);
        node->unlink();
        entry->addRecord(record);
        ++removed;
    }
    groups.swap(staying);
    // Keeps the document from pointing at a node that has just left its group list.
    if (marked.count(document.currentGroupNode()) != 0)
        document.setCurrentGroupNode(nullptr);
    document.refreshMetaballField();
    lock.reset();
    tree.rebuild(groups, pendingJointOf(document));
    document.addUndoRecord(entry.release());
    document.setModified();
    document.setGroupsChanged();
    document.setSceneChanged();
    document.setSelectionCountsDirty();
    redrawViews(document);
}

std::vector<QxGroupTreeItem*> groupDragItems(QxGroupTreeModel& tree, QxGroupTreeItem* hit) {
    std::vector<QxGroupTreeItem*> items;
    // A drag that starts on no item carries nothing. Otherwise the hit item leads, whether or not
    // it is selected, and is skipped in the loop so that it does not appear twice.
    if (hit == nullptr)
        return items;
    if (!hit->isRoot())
        items.push_back(hit);
    for (QxGroupTreeItem* item : tree.selectedItems())
        if (item != hit)
            items.push_back(item);
    return items;
}

bool dropGroupItems(CMy3DViewDoc& document, QxGroupTreeModel& tree,
                    const std::vector<QxGroupTreeItem*>& dragged, QxGroupTreeItem& target) {
    // `newParent` comes from the target item and may be null; the node then ends up without a
    // parent, at the top level.
    struct Move {
        QxGroupNode* node;
        QxGroupNode* newParent;
    };
    std::vector<Move> moves;
    // The moved nodes and everything below them, used to find the affected bone chains. A node can
    // appear twice, for instance when it is dragged together with its parent; the set built from
    // this list removes such repeats.
    std::vector<QxGroupNode*> recorded;
    for (QxGroupTreeItem* item : dragged) {
        // Passes over items that cannot or need not move: the root, the target itself, an item
        // that contains the target, which would close a cycle, and one already directly under the
        // target. The remaining items are still moved.
        if (item == nullptr || item->isRoot() || &target == item ||
            QxGroupTreeModel::isInSubtree(target, *item) || item->parent == &target)
            continue;
        // The tree changes at once, the document's nodes further down. Hence getDescendants below
        // still reads the old hierarchy, while the tests for later items see the new tree.
        // Dragging P and its child C onto T makes both direct children of T.
        tree.moveItem(*item, target);
        moves.push_back(Move{item->node, target.node});
        recorded.push_back(item->node);
        std::vector<QxGroupNode*> below;
        item->node->getDescendants(below);
        recorded.insert(recorded.end(), below.begin(), below.end());
    }
    if (moves.empty())
        return false;

    resetInteraction(document);
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"グループ/関節の親の変更";
    // Looked up before any parent changes, because topBoneOf follows the present parent links and
    // the old chains could not be found afterwards. Figures in part definitions keep their groups
    // here, unlike on deletion.
    NodeSet topBones;
    for (QxGroupNode* node : recorded)
        if (node->isBoneJoint())
            topBones.insert(topBoneOf(node));
    auto memberships = std::make_unique<QxFigureGroupUndoRecord>(&document);
    releaseMembers(document, topBones, *memberships, false);
    entry->addRecord(memberships.release());

    auto parents = std::make_unique<QxChangeGroupParentRecord>(&document);
    std::vector<QxGroupNode*> oldParents;
    bool jointInvolved = false;
    for (const Move& move : moves) {
        QxGroupNode* oldParent = move.node->getParent();
        if (oldParent == move.newParent)
            continue;
        // Noted while the node still has its old parent. The old parents are collected in the same
        // order as the nodes, with null for a node that was at the top level.
        parents->addNode(move.node);
        oldParents.push_back(oldParent);
        if (oldParent != nullptr)
            oldParent->removeChild(move.node);
        if (move.newParent != nullptr)
            move.newParent->addChild(move.node);
        move.node->setParent(move.newParent);
        // Kind 0 is a plain group, so this detects a joint as either the old or the new parent;
        // the kind of the moved node itself plays no part.
        if ((oldParent != nullptr && oldParent->getKind() != 0) ||
            (move.newParent != nullptr && move.newParent->getKind() != 0))
            jointInvolved = true;
    }
    parents->saveParentEntries(oldParents);
    entry->addRecord(parents.release());
    document.setGroupsChanged();
    document.addUndoRecord(entry.release());
    document.setModified();
    if (document.getMetaSurface() != nullptr) {
        document.setModified();
        // The lock's scope is this block, so it covers the polygonizing and has ended by the time
        // the views are redrawn.
        QxDrawingLock lock(viewsOf(document));
        document.polygonizeMetaSurface();
    } else if (jointInvolved) {
        document.setModified();
    }
    redrawViews(document);
    return true;
}

// Works in stages: dialog, node, parent, history. Without an installed dialog, or when it is
// cancelled, nothing is changed and the remembered settings stay as they were.
void onNewGroup(CMy3DViewDoc& document, QxGroupTreeModel& tree, bool listShown) {
    QxFormDialog<QxAddGroupForm>* dialog = installedFormDialog<QxAddGroupForm>();
    if (dialog == nullptr)
        return;
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    QxAddGroupForm form;
    // Proposes the list size plus one: with four nodes the name is グループ5. The digits are ASCII, so
    // copying them char by char into UTF-16 is enough.
    const std::string number = std::to_string(groups.size() + 1);
    form.settings.name = u"グループ" + std::u16string(number.begin(), number.end());
    if (!dialog->run(form))
        return;
    form.confirm();
    const QxJointSettings& s = form.settings;
    // Kind 0 means group, and joint kinds start at 1, one above the combo box index: index 0
    // (move) becomes kind 1, index 5 (free move/rotate) kind 6.
    const int kind = s.groupOrJoint == 0 ? 0 : s.kindIndex + 1;

    auto made = std::make_unique<QxGroupNode>(s.name, kind);
    QxGroupNode* node = made.get();
    node->isBone = s.bone;
    node->originWeight = s.originWeight;
    node->tipWeight = s.tipWeight;
    node->limitsEnabled = s.rangeEnabled;
    // Bounded by the kind's own parameter count and by the six slots of the settings arrays. The
    // values are already in internal units, so no degree conversion is needed.
    for (int i = 0; i < node->getJointParameterCount() && i < 6; ++i)
        node->setJointParameterLimits(s.lower[static_cast<std::size_t>(i)],
                                      s.upper[static_cast<std::size_t>(i)], i);
    node->orientAlongPath = s.orientAlongPath;

    QxViewManagerServices* views = viewsOf(document);
    if (views != nullptr) {
        if (QxInteractionView* view = views->getMainInteractionView()) {
            double maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
            view->getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
            // Places the node at the centre of the main view's bounds: X from -4 to 10 gives 3.
            // Without a main view it keeps the position it was constructed with.
            node->position = Qx3DPoint{(maxX + minX) / 2, (maxY + minY) / 2, (maxZ + minZ) / 2};
        }
    }

    const std::vector<QxGroupNode*> selected = tree.getSelectedNodes();
    groups.push_back(made.release());
    // A single selected node becomes the parent. With none or several selected the choice would be
    // ambiguous, and the new node stays at the top level.
    if (selected.size() == 1) {
        QxGroupNode* parent = selected.front();
        parent->addChild(node);
        node->setParent(parent);
        if (listShown)
            tree.rebuild(groups, views != nullptr ? views->pendingGroupNode : nullptr);
        document.clearGroupsChanged();
        // Looked up after the rebuild, so the item belongs to the current tree. Expanding it
        // brings the new child into view.
        if (QxGroupTreeItem* item = tree.findItem(parent)) {
            item->expanded = true;
            tree.touch();
        }
    }
    const int index = static_cast<int>(groups.size()) - 1;

    // A plain group needs no placement, so its history entry is completed and added here.
    if (kind == 0) {
        auto entry = std::make_unique<QxCompoundUndoRecord>();
        entry->name = u"新規グループ/関節";
        auto creation = std::make_unique<QxGroupListUndoRecord>(&document, true);
        node->prepareListRecord(*creation, index);
        entry->addRecord(creation.release());
        resetInteraction(document);
        document.setModified();
        document.setGroupsChanged();
        redrawViews(document);
        document.addUndoRecord(entry.release());
        document.setModified();
        return;
    }

    // For a joint the record stays in this function's hands, not yet in the history, because
    // placement may still follow.
    auto creation = std::make_unique<QxGroupListUndoRecord>(&document, true);
    node->prepareListRecord(*creation, index);
    // Marks the joint as the one being placed; pendingJointOf reads this when another command
    // rebuilds the tree.
    if (views != nullptr)
        views->pendingGroupNode = node;
    document.setModified();
    document.setGroupsChanged();
    if (views != nullptr)
        views->installDefaultInteraction();
    const std::u16string undoName = u"新規グループ/関節";
    // The starter receives `creation` by reference and may take it over. Either a true result or
    // an emptied pointer means the record is dealt with; committing it here as well would use a
    // null record or enter the joint twice.
    if (const QxJointPlacementStarter& start = jointPlacementStarter()) {
        if (start(document, node, creation, undoName, jointPlacementMode(kind)) ||
            creation == nullptr)
            return;
    }
    // No placement operation: the joint stays where it was put.
    commitNewJoint(document, std::move(creation), undoName);
}
