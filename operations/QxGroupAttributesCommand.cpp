/*
 * Runs the properties dialog for the document's current group node and applies the accepted values
 * as a single undo entry. The old values are read first, because the comparison with the dialog's
 * values decides whether bone bindings have to be refreshed. The node is then rewritten, its bone
 * ancestors are updated if needed, and the selection lock is applied last. The undo parts are
 * collected along the way and joined at the end.
 */
#include "operations/QxGroupAttributesCommand.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointFigureDialogs.h"

#include <cmath>
#include <memory>
#include <vector>

void onGroupAttributes(CMy3DViewDoc& document) {
    QxGroupNode* node = document.currentGroupNode();
    if (node == nullptr)
        return;
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr) {
        views->clearGroupListSelection();
        views->selectGroupListNode(node, true, false);
    }
    // The current node is cleared before the dialog opens, so it stays cleared after a cancel too;
    // from here on the local pointer is used.
    document.setCurrentGroupNode(nullptr);
    QxGroupPropertyDialog* dialog = getGroupPropertyDialog();
    if (dialog == nullptr)
        return;

    const bool oldBone = node->isBoneJoint();
    const float oldOrigin = node->originWeight;
    const float oldTip = node->tipWeight;
    const std::u16string oldName = node->name;

    QxGroupPropertyValues v;
    fillGroupPropertyValues(*node, v);
    if (!dialog->run(v))
        return;
    if (views != nullptr)
        views->resetInteractionUnlessPersistent();

    // A node of kind 0 does not count as a bone here, even if the dialog returned the flag set.
    const bool newBone = node->getKind() != 0 && v.isBone;
    // Weights matter only if the node was a bone and remains one, and differences up to 5e-05 are
    // ignored: 0.5 to 0.50004 leaves the binding alone, 0.5 to 0.5001 changes it.
    const bool bindingChanged =
        newBone != oldBone ||
        (newBone && oldBone &&
         (std::fabs(static_cast<double>(v.originWeight) - oldOrigin) > 5e-05 ||
          std::fabs(static_cast<double>(v.tipWeight) - oldTip) > 5e-05));

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"グループ/関節の属性変更";
    auto attributes =
        std::make_unique<QxGroupAttributesUndoRecord>(&document, bindingChanged && oldBone);
    // Keep this ahead of the assignments below: the node still holds its old values when the
    // record receives it.
    attributes->addGroup(node);

    node->isBone = v.isBone;
    node->updateJointFigure();
    node->originWeight = v.originWeight;
    node->tipWeight = v.tipWeight;
    node->updateJointFigure();
    node->orientAlongPath = v.orientAlongPath;
    node->updateJointFigure();
    node->name = v.name;
    node->updateJointFigure();

    bool changedDisplay = false;
    if (v.metaballFusion != node->metaballFusion && document.getMetaSurface() != nullptr) {
        node->metaballFusion = v.metaballFusion;
        document.setModified();
        // The lock's scope ends with this branch, before the redraw at the end of the function.
        QxDrawingLock lock(views);
        document.polygonizeMetaSurface();
        changedDisplay = true;
    } else if (v.name != oldName) {
        // The name is compared only if the fusion branch did not run, since that branch already
        // asks for the redraw.
        changedDisplay = true;
    }

    node->limitsEnabled = v.limitsEnabled == 1;
    node->updateJointFigure();
    // Limits are set only for indexes that both vectors hold: with six parameters but two entries
    // in each vector, parameters 2 to 5 keep their limits.
    const int count = node->getJointParameterCount();
    for (int i = 0; i < count; ++i)
        if (static_cast<std::size_t>(i) < v.lowerLimits.size() &&
            static_cast<std::size_t>(i) < v.upperLimits.size())
            node->setJointParameterLimits(v.lowerLimits[static_cast<std::size_t>(i)],
                                          v.upperLimits[static_cast<std::size_t>(i)], i);

    std::unique_ptr<QxGroupAttributesUndoRecord> ancestors;
    if (bindingChanged) {
        if (newBone)
            node->updateMemberEntries();
        ancestors = std::make_unique<QxGroupAttributesUndoRecord>(&document, true);
        bool any = false;
        // The walk stops at the first ancestor that is not a bone, so a bone above a plain group
        // is not updated. Each ancestor joins the record before its entries are refreshed.
        for (QxGroupNode* up = node->getParent(); up != nullptr && up->isBoneJoint();
             up = up->getParent()) {
            ancestors->addGroup(up);
            up->updateMemberEntries();
            any = true;
        }
        // Without bone ancestors the record is dropped rather than added empty.
        if (!any)
            ancestors.reset();
    }

    // The selection record goes first so that undo reselects the figures
    // after the lock has been lifted again.
    std::unique_ptr<QxSelectionUndoRecord> selection;
    // Figures are collected only when the lock goes from off to on, which is why this must precede
    // lockSelection. Only figures directly in this node count, not those of its subgroups, and
    // they are recorded by their position in the figure list.
    if (!node->selectionLocked && v.selectionLock) {
        std::vector<std::uint32_t> own;
        const std::vector<QxModelFigure*>& figures = document.getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i)
            if (figures[i]->getGroup() == node)
                own.push_back(static_cast<std::uint32_t>(i));
        if (!own.empty()) {
            selection = std::make_unique<QxSelectionUndoRecord>(&document);
            selection->setFigures(own, false);
            document.setSelectionCountsDirty();
        }
        changedDisplay = true;
    }
    node->lockSelection(v.selectionLock);

    if (selection != nullptr)
        entry->addRecord(selection.release());
    entry->addRecord(attributes.release());
    if (ancestors != nullptr)
        entry->addRecord(ancestors.release());

    document.setModified();
    document.setGroupsChanged();
    if (changedDisplay && views != nullptr)
        views->redraw(false);
    // An accepted dialog adds an entry even if no value differs from before.
    document.addUndoRecord(entry.release());
}
