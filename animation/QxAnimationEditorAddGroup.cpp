// The animation editor's "新規グループ/関節": the group list's add form, a
// plain group as one history entry, a joint handed to its placement.

#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFormDialog.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxJointPlacement.h"

#include <string>

namespace {

// Mouse operations that stay when a plain group is added.
bool animationCommandKeepsInteraction(int mode) {
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 13:
    case 24:
    case 25:
    case 27:
        return true;
    default:
        // Outside the single values, three closed ranges count: mode 42 stays, mode 45 does not
        // and is reset by the caller.
        return (mode >= 40 && mode <= 44) || (mode >= 51 && mode <= 54) ||
               (mode >= 57 && mode <= 59);
    }
}

} // namespace

// Runs the add form, builds the node and appends it to the document, then splits: a plain group is
// committed at once as one history entry, while a joint is passed on together with its creation
// record. Returning before the form is confirmed leaves the document untouched.
void QxAnimationEditor::addGroupOrJoint() {
    if (document == nullptr) {
        return;
    }
    QxFormDialog<QxAddGroupForm>* dialog = installedFormDialog<QxAddGroupForm>();
    if (dialog == nullptr) {
        return;
    }
    std::vector<QxGroupNode*>& groups = document->getGroupList();
    QxAddGroupForm form;
    // Proposed name: with 4 groups in the list it is joint_5. The form opens with a joint chosen
    // rather than a plain group.
    const std::string number = std::to_string(groups.size() + 1);
    form.settings.name = u"joint_" + std::u16string(number.begin(), number.end());
    form.settings.groupOrJoint = 1;
    if (!dialog->run(form)) {
        return;
    }
    form.confirm();
    const QxJointSettings& s = form.settings;
    // Kind 0 is a plain group; joint kinds start at 1, so kindIndex 1 gives kind 2.
    const int kind = s.groupOrJoint == 0 ? 0 : s.kindIndex + 1;

    auto made = std::make_unique<QxGroupNode>(s.name, kind);
    QxGroupNode* node = made.get();
    node->isBone = s.bone;
    node->originWeight = s.originWeight;
    node->tipWeight = s.tipWeight;
    node->limitsEnabled = s.rangeEnabled;
    // The joint's kind decides how many limits are used; 6 caps the index into the form's bounds.
    for (int i = 0; i < node->getJointParameterCount() && i < 6; ++i) {
        node->setJointParameterLimits(s.lower[static_cast<std::size_t>(i)],
                                      s.upper[static_cast<std::size_t>(i)], i);
    }
    node->orientAlongPath = s.orientAlongPath;
    if (viewManager != nullptr) {
        if (QxInteractionView* view = viewManager->getMainInteractionView()) {
            double maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
            view->getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
            // Centre of the view's bounds: x from −4 to 10 puts the node at 3. Without a main view
            // the node keeps the position it was constructed with.
            node->position = Qx3DPoint{(maxX + minX) / 2, (maxY + minY) / 2, (maxZ + minZ) / 2};
        }
    }

    // The one selected visible group item becomes the parent.
    QxGroupNode* parent = nullptr;
    // Joints count here as well as plain groups. The parent is used just when the count is exactly
    // 1; with two or more, `parent` holds the last one found and is ignored.
    int groupItems = 0;
    for (int index : selectedItems) {
        const QxAnimationTreeItem* r = record(index);
        if (r != nullptr && r->group != nullptr) {
            ++groupItems;
            parent = r->group;
        }
    }
    groups.push_back(made.release());
    const int index = static_cast<int>(groups.size()) - 1;
    if (groupItems == 1) {
        parent->addChild(node);
        node->setParent(parent);
        if (viewManager != nullptr && viewManager->isGroupListWindowShown()) {
            viewManager->rebuildGroupListWindow();
        }
        rebuildTree();
        // The record is looked up again by its group because rebuildTree() has run; pointers taken
        // from record() before it are not reused.
        for (const auto& r : itemRecords) {
            if (r->group == parent) {
                tree.setExpanded(r->item, true);
                break;
            }
        }
    }

    const std::u16string undoName = u"新規グループ/関節";
    auto creation = std::make_unique<QxGroupListUndoRecord>(document, true);
    node->prepareListRecord(*creation, index);
    if (kind == 0) {
        auto entry = std::make_unique<QxCompoundUndoRecord>();
        entry->name = undoName;
        entry->addRecord(creation.release());
        if (viewManager != nullptr &&
            !animationCommandKeepsInteraction(viewManager->currentInteractionMode())) {
            viewManager->resetToDefaultInteraction();
        }
        document->setModified();
        document->setGroupsChanged();
        redrawViews();
        document->addUndoRecord(entry.release());
        return;
    }
    // The joint stays out of the trees until its placement ends, also when
    // the views repaint (and refresh the trees) meanwhile.
    if (viewManager != nullptr)
        viewManager->pendingGroupNode = node;
    if (kind == 5 && viewManager != nullptr)
        viewManager->installDefaultInteraction();
    document->setModified();
    document->setGroupsChanged();
    if (const QxJointPlacementStarter& start = jointPlacementStarter()) {
        // `creation` is passed by reference, so the starter can take it. If it returns true or has
        // emptied the pointer, the placement answers for the record and a commit here would be a
        // second one; otherwise the joint is committed below.
        if (start(*document, node, creation, undoName, jointPlacementMode(kind)) ||
            creation == nullptr) {
            return;
        }
    }
    // No placement operation: the joint stays where it was put.
    commitNewJoint(*document, std::move(creation), undoName);
}
