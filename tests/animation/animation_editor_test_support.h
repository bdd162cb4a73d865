/*
 * Runs a QxAnimationEditor on plain data, so that tests can script what a user would do in the
 * tree and read back what the editor asks of its window. The fixture gives the editor the tree and
 * the host, then attaches the views and the document. A test adds objects to the document, calls
 * rebuildTree to fill the tree, sets flags directly on its nodes and refreshes the editor, which
 * reads them through the tree interface. Tree handles are plain node pointers and end with
 * deleteAllItems, so items must be looked up again after a rebuild.
 */
#pragma once
// A scripted tree, a recording editor window and a real document wired to
// the recording view manager, for the animation editor's model.

#include "animation/QxAnimationEditor.h"
#include "animation/QxAnimationTreeView.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The tree as a plain list of nodes; group items sorted by text.
class ScriptedAnimationTree : public QxAnimationTreeView {
public:
    // Links to the parent and the children do not own anything; the tree's nodes list does. A data
    // value of -1 marks a node that was given none.
    struct Node {
        std::u16string text;
        int image = 0;
        int data = -1;
        bool mark = false;
        bool selected = false;
        bool expanded = false;
        bool caret = false;
        Node* parent = nullptr;
        std::vector<Node*> children;
    };

    void deleteAllItems() override {
        nodes.clear();
        roots.clear();
        // Without this reset firstVisibleItem would hand out a node that has just been freed.
        top = nullptr;
    }
    QxAnimationTreeHandle insertItem(QxAnimationTreeHandle parent, const std::u16string& text,
                                     int image, int data, bool sortedByName) override {
        // Each node gets its own allocation, so its address, which is the handle, stays valid
        // while the nodes list grows.
        auto node = std::make_unique<Node>();
        node->text = text;
        node->image = image;
        node->data = data;
        node->parent = static_cast<Node*>(parent);
        std::vector<Node*>& siblings = parent != nullptr ? node->parent->children : roots;
        // An unsorted item goes to the end. A sorted one goes before the first sibling with a
        // greater text, so a added after b lands in front of it and equal texts keep their order
        // of insertion.
        auto at = siblings.end();
        if (sortedByName) {
            at = std::find_if(siblings.begin(), siblings.end(),
                              [&](const Node* n) { return text < n->text; });
        }
        // The address is taken before the next line moves the pointer away and leaves node empty.
        siblings.insert(at, node.get());
        nodes.push_back(std::move(node));
        return nodes.back().get();
    }
    void setAnimatedMark(QxAnimationTreeHandle item, bool animated) override {
        at(item).mark = animated;
    }
    bool hasAnimatedMark(QxAnimationTreeHandle item) const override { return at(item).mark; }
    int itemData(QxAnimationTreeHandle item) const override { return at(item).data; }
    std::u16string itemText(QxAnimationTreeHandle item) const override { return at(item).text; }
    std::vector<QxAnimationTreeHandle> childItems(QxAnimationTreeHandle parent) const override {
        const std::vector<Node*>& list = parent != nullptr ? at(parent).children : roots;
        return {list.begin(), list.end()};
    }
    bool isSelected(QxAnimationTreeHandle item) const override { return at(item).selected; }
    void setSelected(QxAnimationTreeHandle item, bool selected) override {
        at(item).selected = selected;
    }
    // One item at most has the caret, so it is removed everywhere first. The new caret item also
    // becomes selected, while the selection of the others stays.
    void setCaret(QxAnimationTreeHandle item) override {
        for (auto& n : nodes) {
            n->caret = false;
        }
        at(item).selected = at(item).caret = true;
    }
    bool isExpanded(QxAnimationTreeHandle item) const override { return at(item).expanded; }
    void setExpanded(QxAnimationTreeHandle item, bool expanded) override {
        at(item).expanded = expanded;
    }
    // Until a scroll position is set, the first root item counts as the top one; an empty tree
    // gives null.
    QxAnimationTreeHandle firstVisibleItem() const override {
        if (top != nullptr) {
            return top;
        }
        return roots.empty() ? nullptr : roots.front();
    }
    void setFirstVisibleItem(QxAnimationTreeHandle item) override {
        top = static_cast<Node*>(item);
    }

    // The first item with this text under the item path, e.g. {"材質", "m"}.
    Node* find(const std::vector<std::u16string>& path) const {
        const std::vector<Node*>* level = &roots;
        Node* found = nullptr;
        for (const std::u16string& text : path) {
            const auto it = std::find_if(level->begin(), level->end(),
                                         [&](const Node* n) { return n->text == text; });
            if (it == level->end()) {
                return nullptr;
            }
            found = *it;
            level = &found->children;
        }
        return found;
    }
    // A null parent means the root level, so the result of a failed find lists the roots rather
    // than nothing.
    std::vector<std::u16string> childTexts(const Node* parent) const {
        std::vector<std::u16string> texts;
        for (const Node* n : parent != nullptr ? parent->children : roots) {
            texts.push_back(n->text);
        }
        return texts;
    }
    void deselectAll() {
        for (auto& n : nodes) {
            n->selected = false;
        }
    }

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Node*> roots;
    Node* top = nullptr;

private:
    // The handle is not checked: it must come from this tree and be newer than the last
    // deleteAllItems. The node is writable even from the const methods.
    static Node& at(QxAnimationTreeHandle item) { return *static_cast<Node*>(item); }
};

class RecordingAnimationEditorHost : public QxAnimationEditorHost {
public:
    void updateControls() override { ++controlUpdates; }
    void repaintCurveWindow() override { ++curveRepaints; }
    void setSliderRange(int last) override { sliderLast = last; }
    void showExpanded(bool expanded, bool resizePane) override {
        expandCalls.push_back({expanded, resizePane});
    }
    bool runAddCurveDialog(double& startValue, double& endValue, int& shape) override {
        // The run and the proposed values are recorded before the answer is decided, so a
        // cancelled dialog can be checked too. On cancel the caller's values stay untouched.
        ++curveDialogRuns;
        dialogStart = startValue;
        dialogEnd = endValue;
        if (!acceptCurveDialog) {
            return false;
        }
        startValue = answerStart;
        endValue = answerEnd;
        shape = answerShape;
        return true;
    }
    void moveCameraAlongPath(QxModelFigure* path, int frame) override {
        cameraMoves.push_back({path, frame});
    }
    void showJointMenu() override { ++jointMenus; }
    void sendFrameCommand(int commandId) override { frameCommands.push_back(commandId); }

    int controlUpdates = 0;
    int curveRepaints = 0;
    int sliderLast = 0;
    // Pairs of expanded and resizePane, in the order of the calls.
    std::vector<std::pair<bool, bool>> expandCalls;
    int curveDialogRuns = 0;
    double dialogStart = 0.0;
    double dialogEnd = 0.0;
    bool acceptCurveDialog = true;
    double answerStart = 0.0;
    double answerEnd = 0.0;
    int answerShape = 0;
    std::vector<std::pair<QxModelFigure*, int>> cameraMoves;
    int jointMenus = 0;
    std::vector<int> frameCommands;
};

// A real document with the recording view manager and the editor attached.
class AnimationEditorFixture : public DocumentFixture {
protected:
    AnimationEditorFixture() : editor(tree, host) {
        editor.attach(&views, document.get());
        // The document's list takes the plain pointer. A test that removes an object early has to
        // take it out of its list and delete it itself.
        material = new QxMaterial(u"m1");
        document->getMaterialList().push_back(material);
    }

    // A child is entered in the document's flat group list as well as linked to its parent in both
    // directions. The tree does not know the new group until rebuildTree is called.
    QxGroupNode* addGroup(const std::u16string& name, int kind, QxGroupNode* parent = nullptr) {
        auto* node = new QxGroupNode(name, kind);
        document->getGroupList().push_back(node);
        if (parent != nullptr) {
            parent->addChild(node);
            node->setParent(parent);
        }
        return node;
    }
    // Selects exactly these tree items and refreshes the editor's selection.
    void selectOnly(const std::vector<ScriptedAnimationTree::Node*>& items) {
        tree.deselectAll();
        for (ScriptedAnimationTree::Node* n : items) {
            EXPECT_NE(n, nullptr);
            // A null item comes from a failed lookup. It is reported as a failure and skipped, so
            // the remaining items are still selected.
            if (n != nullptr) {
                n->selected = true;
                // Opening all ancestors keeps a selected item from being hidden in a closed
                // branch. They are not closed again by later calls.
                for (auto* up = n->parent; up != nullptr; up = up->parent) {
                    up->expanded = true;
                }
            }
        }
        editor.refreshCurveWindow();
    }
    ScriptedAnimationTree::Node* groupItem(const std::vector<std::u16string>& path) {
        std::vector<std::u16string> full{u"グループ/関節"};
        full.insert(full.end(), path.begin(), path.end());
        return tree.find(full);
    }
    ScriptedAnimationTree::Node* materialItem(const std::u16string& parameter) {
        return tree.find({u"材質", material->name, parameter});
    }
    std::size_t historyCount() { return static_cast<std::size_t>(document->undoHistory().count()); }
    // The name of the last history entry (the list shows "n name").
    std::u16string lastHistoryName() {
        // Needs at least one entry, since the unsigned count would wrap below zero. An entry such
        // as "3 name" gives "name"; the cut is at the first space, so spaces within the name
        // survive.
        const std::u16string entry = historyEntry(historyCount() - 1);
        const auto space = entry.find(u' ');
        return space == std::u16string::npos ? entry : entry.substr(space + 1);
    }

    // The tree and the host must stay declared before the editor: members are built in this order
    // and destroyed in reverse, so both exist for the editor's whole life.
    ScriptedAnimationTree tree;
    RecordingAnimationEditorHost host;
    QxMaterial* material = nullptr;
    QxAnimationEditor editor;
};
