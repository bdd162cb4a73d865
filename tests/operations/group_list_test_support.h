#pragma once
// A real document with group/joint nodes for the group list's commands:
// nodes built in the document's list, member figures, the real joint-figure
// hook, scripted add and properties dialogs, and the history's names.

#include "figures/core/QxFormDialog.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxGroupTreeModel.h"
#include "tests/operations/motion_test_support.h"

#include <functional>
#include <string>
#include <vector>

// Answers the add dialog with a script (none: Cancel) and counts its runs.
class GroupListScriptedAddDialog : public QxFormDialog<QxAddGroupForm> {
public:
    GroupListScriptedAddDialog() { installFormDialog<QxAddGroupForm>(this); }
    ~GroupListScriptedAddDialog() override { installFormDialog<QxAddGroupForm>(nullptr); }
    bool run(QxAddGroupForm& form) override {
        ++runs;
        shown = form.settings;
        if (!script)
            return false;
        return script(form);
    }
    std::function<bool(QxAddGroupForm&)> script;
    QxJointSettings shown;
    int runs = 0;
};

// The properties dialog as a script over the values it is given.
class GroupListScriptedPropertyDialog : public QxGroupPropertyDialog {
public:
    GroupListScriptedPropertyDialog() { setGroupPropertyDialog(this); }
    ~GroupListScriptedPropertyDialog() override { setGroupPropertyDialog(nullptr); }
    bool run(QxGroupPropertyValues& values) override {
        ++runs;
        shown = values;
        if (!script)
            return false;
        return script(values);
    }
    std::function<bool(QxGroupPropertyValues&)> script;
    QxGroupPropertyValues shown;
    int runs = 0;
};

class GroupListFixture : public MotionFixture {
protected:
    GroupListFixture() {
        installJointFigureHook();
        QxAddGroupForm::resetRemembered();
    }
    ~GroupListFixture() override {
        views.installDefaultInteraction();
        document.reset();
        setJointFigureHook(nullptr);
        QxAddGroupForm::resetRemembered();
    }

    // A node appended to the document's list under `parent` (none: top).
    QxGroupNode* addNode(const std::u16string& name, int kind, QxGroupNode* parent = nullptr,
                         bool bone = false) {
        auto* node = new QxGroupNode(name, kind);
        node->isBone = bone;
        document->getGroupList().push_back(node);
        if (parent != nullptr) {
            parent->addChild(node);
            node->setParent(parent);
        }
        return node;
    }
    // A point figure made a member of the node; its index.
    int addMemberPoint(QxGroupNode* node, const Qx3DPoint& p, bool selected = false) {
        const int index = addPoint(p, selected);
        node->addMember(document->getFigureList()[static_cast<std::size_t>(index)], true);
        return index;
    }
    // The node's joint figure made by the installed hook and listed.
    QxModelFigure* addJointFigure(QxGroupNode* node) {
        QxModelFigure* figure = getJointFigureHook()->createJointFigure(*node);
        node->jointFigure = figure;
        document->getFigureList().push_back(figure);
        return figure;
    }
    bool listsFigure(const QxModelFigure* figure) const {
        for (const QxModelFigure* f : document->getFigureList())
            if (f == figure)
                return true;
        return false;
    }
    bool listsNode(const QxGroupNode* node) const {
        for (const QxGroupNode* n : document->getGroupList())
            if (n == node)
                return true;
        return false;
    }
    QxModelFigure* figureAt(int index) const {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    int historyCount() const { return document->undoHistory().count(); }
    std::u16string lastRecordName() const {
        std::u16string name;
        const QxUndoHistory& history = document->undoHistory();
        if (history.count() > 0)
            history.record(history.count() - 1)->getName(name);
        return name;
    }
    // The tree rebuilt from the document with every item that has children
    // expanded.
    void rebuildExpanded() {
        tree.rebuild(document->getGroupList(), nullptr);
        for (int pass = 0; pass < 8; ++pass)
            for (QxGroupTreeItem* item : tree.visibleItems())
                item->expanded = !item->children.empty();
    }
    void selectOnly(const std::vector<QxGroupNode*>& nodes) {
        tree.clearSelection();
        for (QxGroupNode* node : nodes)
            tree.selectNode(node, true, false);
    }

    QxGroupTreeModel tree;
};
