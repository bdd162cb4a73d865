/*
 * Holds the replaceable hooks through which the joint figure reaches its user interface, and fills
 * the values for the attribute dialog from a node. Each hook is one program-wide slot shared by
 * its setter and getter, so it must be installed before the information command can use it.
 */
#include "figures/groups/QxJointFigureDialogs.h"

#include "figures/core/QxInstalledDialog.h"
#include "figures/groups/QxGroupNode.h"

#include <string>

#include <utility>

namespace {

QxMessageListHandler& messageListHandler() {
    // Being local to the function, the slot is constructed on first use, so a setter may run even
    // during the start-up of another file's static objects.
    static QxMessageListHandler handler;
    return handler;
}

QxSelectionRecordFactory& selectionRecordFactory() {
    static QxSelectionRecordFactory factory;
    return factory;
}
} // namespace

QxGroupPropertyDialog* getGroupPropertyDialog() {
    return installedDialog<QxGroupPropertyDialog>();
}

void setGroupPropertyDialog(QxGroupPropertyDialog* dialog) {
    installedDialog<QxGroupPropertyDialog>() = dialog;
}

void setJointMessageListHandler(QxMessageListHandler handler) {
    messageListHandler() = std::move(handler);
}

const QxMessageListHandler& getJointMessageListHandler() {
    return messageListHandler();
}

void setJointSelectionRecordFactory(QxSelectionRecordFactory factory) {
    selectionRecordFactory() = std::move(factory);
}

const QxSelectionRecordFactory& getJointSelectionRecordFactory() {
    return selectionRecordFactory();
}

void fillGroupPropertyValues(const QxGroupNode& node, QxGroupPropertyValues& v) {
    v.name = node.name;
    v.kind = node.getKind();
    v.isJoint = node.getKind() != 0;
    v.isBone = node.isBone;
    v.originWeight = node.originWeight;
    v.tipWeight = node.tipWeight;
    v.orientAlongPath = node.orientAlongPath;
    v.metaballFusion = node.metaballFusion;
    v.limitsEnabled = node.limitsEnabled ? 1 : 0;
    v.selectionLock = node.selectionLocked;
    const int count = node.getJointParameterCount();
    // Both lists get their full size first, because the loop passes references to their elements
    // for the node to fill.
    v.lowerLimits.assign(static_cast<std::size_t>(count), 0.0);
    v.upperLimits.assign(static_cast<std::size_t>(count), 0.0);
    for (int i = 0; i < count; ++i)
        node.getJointParameterLimits(i, v.lowerLimits[static_cast<std::size_t>(i)],
                                     v.upperLimits[static_cast<std::size_t>(i)]);

    long long ancestorFigures = 0;
    // Counts up to the root whether or not the ancestors are bones: a parent with 2 figures and a
    // grandparent with 3 give 5.
    for (const QxGroupNode* up = node.getParent(); up != nullptr; up = up->getParent())
        ancestorFigures += up->getMemberCount();
    std::vector<QxGroupNode*> descendants;
    node.getDescendants(descendants);
    long long descendantFigures = 0;
    for (const QxGroupNode* d : descendants)
        descendantFigures += d->getMemberCount();
    const auto number = [](long long n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    v.countsText = u"図形の数：" + number(node.getMemberCount()) + u"\r\n" +
                   u"先祖に属する図形の数：" + number(ancestorFigures) + u"\r\n" +
                   u"子孫の数：" + number(static_cast<long long>(descendants.size())) + u"\r\n" +
                   u"子孫に属する図形の数：" + number(descendantFigures);

    // Reset first, since v may still hold the answer for another node. The node's own figures are
    // tested before the ancestors, so their message wins if both apply.
    v.boneLocked = false;
    v.boneLockMessage.clear();
    if (node.getMemberCount() > 0) {
        v.boneLocked = true;
        v.boneLockMessage = u"属している図形がある関節のボーン状態は変更できません。";
        return;
    }
    // Only an unbroken chain of bones counts: a grandparent with figures locks the state through
    // an empty bone parent, but is not reached through a parent that is no bone.
    for (const QxGroupNode* up = node.getParent(); up != nullptr && up->isBone;
         up = up->getParent()) {
        if (up->getMemberCount() > 0) {
            v.boneLocked = true;
            v.boneLockMessage =
                u"先祖のボーンに属している図形があるため、ボーン状態を変更できません。";
            return;
        }
    }
}
