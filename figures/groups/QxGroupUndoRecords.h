#pragma once
// Undo records of the group/joint tree: creating and deleting nodes, node
// attributes, re-parenting, joint animation curves, member entries and
// control-point animation paths.

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxModelFigure;
class QxFigureViewServices;

// "グループ作成" / "グループ削除": a node taken out of the document or put
// back, with its joint figure, its place under its parent and its children.
// The place is the node's index in the group list and, under a parent, its
// index among the parent's children, taken before the node leaves the tree:
// putting it back gives the parent's list exactly as it was. The node gets
// the record's copy of its children list itself; a parent whose list went
// with its last child gets the record's spare list (reserveSpare), so that
// undoing a deletion prepared with room allocates nothing.
class QxGroupListUndoRecord : public QxUndoRecord {
public:
    QxGroupListUndoRecord(QxDocumentServices* document, bool created);
    ~QxGroupListUndoRecord() override;

    void getName(std::u16string& out) const override;
    // Called once through QxGroupNode::prepareListRecord. A deletion's
    // allocates nothing when its node has at most the children reserved.
    void prepare(QxGroupNode* node, int index);
    // Room for a deleted node's list of up to `count` children.
    void reserveChildren(std::size_t count);
    // A list with room for `count` children, kept for the parent of a deleted
    // node that is its parent's only child and has none of its own.
    void reserveSpare(std::size_t count);

    QxGroupNode* getHeldNode() const noexcept { return node.get(); }
    QxModelFigure* getHeldJointFigure() const noexcept { return jointFigure.get(); }
    int getNodeIndex() const noexcept { return nodeIndex; }
    int getJointFigureIndex() const noexcept { return jointFigureIndex; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void takeOut();
    void putBack();

    std::unique_ptr<QxGroupNode> node;
    std::unique_ptr<QxModelFigure> jointFigure;
    int nodeIndex = -1;
    int jointFigureIndex = -1;
    bool created;
    QxGroupNode* parent = nullptr;
    std::size_t childIndex = 0;
    std::unique_ptr<std::vector<QxGroupNode*>> children;
    std::unique_ptr<std::vector<QxGroupNode*>> spare;
    QxDocumentServices* document;
};

// "グループ/関節の属性変更": the attribute state of nodes (and, when asked
// for, their member entries), exchanged on undo and redo.
class QxGroupAttributesUndoRecord : public QxUndoRecord {
public:
    QxGroupAttributesUndoRecord(QxDocumentServices* document, bool withEntries);
    ~QxGroupAttributesUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"グループ/関節の属性変更"; }
    // Call before changing the node.
    void addGroup(QxGroupNode* node);

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    std::vector<QxGroupNode*> nodes;
    std::vector<std::unique_ptr<QxGroupNode>> copies;
    QxDocumentServices* document;
    bool withEntries;
    std::vector<std::unique_ptr<QxMemberEntryList>> entryLists;
};

// "グループの親の変更": nodes given other parents, with the member entries of
// the parents they left.
class QxChangeGroupParentRecord : public QxUndoRecord {
public:
    explicit QxChangeGroupParentRecord(QxDocumentServices* document);
    ~QxChangeGroupParentRecord() override;

    void getName(std::u16string& out) const override { out = u"グループの親の変更"; }
    // Appends the node, its current parent and its place among that
    // parent's children (undo and redo put it back there). Every node is
    // added before any of them moves.
    void addNode(QxGroupNode* node);
    // Saves the entries of every distinct non-null node of the list, in node
    // order.
    void saveParentEntries(const std::vector<QxGroupNode*>& list);

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    std::vector<QxGroupNode*> nodes;
    std::vector<QxGroupNode*> parents;
    std::vector<std::size_t> places;
    std::vector<std::unique_ptr<QxMemberEntryList>> savedEntries;
    QxDocumentServices* document;
};

// A node's animation curves and display ranges.
class QxJointAnimationUndoRecord : public QxUndoRecord {
public:
    QxJointAnimationUndoRecord(QxFigureViewServices* viewManager, QxGroupNode* node);
    ~QxJointAnimationUndoRecord() override;

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    void capture(std::vector<std::unique_ptr<QxBSplineCurve>>& curves, std::vector<float>& max,
                 std::vector<float>& min) const;
    bool exchange();

    QxFigureViewServices* viewManager;
    QxGroupNode* node;
    int parameterCount;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> displayMax;
    std::vector<float> displayMin;
};

// Every member entry of each node.
class QxMemberEntriesUndoRecord : public QxUndoRecord {
public:
    QxMemberEntriesUndoRecord() = default;
    ~QxMemberEntriesUndoRecord() override;

    // Appends the node and a copy of its entries.
    void addNode(QxGroupNode* node);

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    std::vector<QxGroupNode*> nodes;
    std::vector<std::unique_ptr<QxMemberEntryList>> entryLists;
};

// The animation paths of listed control points of figures.
class QxControlPointPathsUndoRecord : public QxUndoRecord {
public:
    QxControlPointPathsUndoRecord() = default;
    ~QxControlPointPathsUndoRecord() override;

    // Nothing for a figure without a group.
    void addFigure(QxModelFigure* figure, const std::vector<int>& indices);

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    using PathList = std::vector<std::unique_ptr<QxNurbsCurve>>;
    static std::unique_ptr<PathList> copyPaths(const QxMemberEntry& entry,
                                               const std::vector<int>& indices);
    bool exchange();

    std::vector<QxModelFigure*> figures;
    std::vector<std::vector<int>> indexLists;
    std::vector<std::unique_ptr<PathList>> pathLists;
};
