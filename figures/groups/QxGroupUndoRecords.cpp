/*
 * Keeps what undo and redo need to bring the group tree back. The list record moves a node and its
 * joint figure between the document's lists and its own pointers, so ownership changes hands with
 * each step. The other records trade places with the live state: they copy the current values,
 * install the stored ones and keep the copy for the opposite step. Parallel vectors tie nodes to
 * their saved data by index, and nodes are found again by plain pointer or list index, so steps
 * must run in strict undo and redo order.
 */
#include "figures/groups/QxGroupUndoRecords.h"

#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

namespace {

// The distinct non-null nodes of a list in node order (the order of every
// node-keyed map), so saved entry lists line up on every run.
std::vector<QxGroupNode*> distinctNodes(const std::vector<QxGroupNode*>& list) {
    std::vector<QxGroupNode*> out;
    for (QxGroupNode* n : list) {
        // Null stands for a missing parent, and siblings bring the same parent twice. Both must
        // go, because saved lists are matched to this result by position.
        if (n && std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
        }
    }
    std::sort(out.begin(), out.end(), QxNodeOrder());
    return out;
}

// The node's index among its parent's children (0 without a parent).
std::size_t indexUnderParent(const QxGroupNode& node) {
    const QxGroupNode* parent = node.getParent();
    const std::vector<QxGroupNode*>* siblings = parent ? parent->getChildren() : nullptr;
    if (!siblings) {
        return 0;
    }
    return static_cast<std::size_t>(std::find(siblings->begin(), siblings->end(), &node) -
                                    siblings->begin());
}

template <typename T> T* takeAt(std::vector<T*>& list, int index) {
    // An index of -1, for nothing recorded, or one past the end gives null and leaves the list
    // alone. Otherwise the caller takes over the item, as erasing a plain pointer deletes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return nullptr;
    }
    T* item = list[index];
    list.erase(list.begin() + index);
    return item;
}

template <typename T> void insertAt(std::vector<T*>& list, int index, T* item) {
    // The clamp to 0 comes before the cast, which would turn -1 into a huge size. In a list of
    // three, index -1 inserts at 0 and index 7 at 3, the end.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), list.size());
    list.insert(list.begin() + at, item);
}

} // namespace

// ---- QxGroupListUndoRecord -------------------------------------------------------

void QxGroupNode::prepareListRecord(QxGroupListUndoRecord& record, int index) {
    record.prepare(this, index);
}

QxGroupListUndoRecord::QxGroupListUndoRecord(QxDocumentServices* doc, bool isCreated)
    : created(isCreated), document(doc) {}

// Defined here, where QxModelFigure is complete, as deleting jointFigure requires. A record
// dropped while it holds a node deletes the node and its figure; children holds plain pointers, so
// it deletes none of them.
QxGroupListUndoRecord::~QxGroupListUndoRecord() = default;

void QxGroupListUndoRecord::getName(std::u16string& out) const {
    out = created ? u"グループ作成" : u"グループ削除";
}

// A creation only adds the joint figure and notes its index, since takeOut reads parent, place and
// children when the undo comes. A deletion takes ownership of node and figure at once, and must
// read those three while the node is still linked in the tree.
void QxGroupListUndoRecord::prepare(QxGroupNode* target, int index) {
    nodeIndex = index;
    if (created) {
        QxJointFigureHook* hook = getJointFigureHook();
        if (target->getKind() != 0 && hook && document) {
            QxModelFigure* figure = hook->createJointFigure(*target);
            if (figure) {
                target->jointFigure = figure;
                std::vector<QxModelFigure*>& figures = document->getFigureList();
                figures.push_back(figure);
                // The figure was appended, so its index is the last one: after four others it gets
                // 4. Without a figure the index stays -1 and takeOut finds none to take.
                jointFigureIndex = static_cast<int>(figures.size()) - 1;
                if (figure->getTextObject()) {
                    document->setTexturesChanged();
                }
            }
        }
        return;
    }
    node.reset(target);
    parent = target->getParent();
    childIndex = indexUnderParent(*target);
    if (const std::vector<QxGroupNode*>* list = target->getChildren()) {
        if (!children) {
            children = std::make_unique<std::vector<QxGroupNode*>>();
        }
        children->assign(list->begin(), list->end());
    } else {
        children.reset();
    }
    if (target->getKind() != 0 && document) {
        std::vector<QxModelFigure*>& figures = document->getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            QxModelFigure* f = figures[i];
            if (f == target->jointFigure ||
                (f->getType() == kFigureJoint && f->getGroup() == target)) {
                jointFigure.reset(f);
                jointFigureIndex = static_cast<int>(i);
                figures.erase(figures.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void QxGroupListUndoRecord::reserveChildren(std::size_t count) {
    if (!children) {
        children = std::make_unique<std::vector<QxGroupNode*>>();
    }
    children->reserve(count);
}

void QxGroupListUndoRecord::reserveSpare(std::size_t count) {
    if (!spare) {
        spare = std::make_unique<std::vector<QxGroupNode*>>();
    }
    spare->reserve(count);
}

// Moves the node from the document into the record, for the undo of a creation or the redo of a
// deletion. Node and figure are taken by index with no check of which they are, so both lists must
// be as they were right after the recorded operation.
void QxGroupListUndoRecord::takeOut() {
    if (!document) {
        return;
    }
    QxGroupNode* target = takeAt(document->getGroupList(), nodeIndex);
    if (!target) {
        return;
    }
    node.reset(target);
    // Parent, place and children are read before unlink, which hands the children to the parent
    // and would leave nothing here to restore from.
    parent = target->getParent();
    childIndex = indexUnderParent(*target);
    children.reset();
    if (target->getChildren()) {
        children = std::make_unique<std::vector<QxGroupNode*>>(*target->getChildren());
    }
    target->unlink();
    if (target->getKind() != 0) {
        if (QxModelFigure* figure = takeAt(document->getFigureList(), jointFigureIndex)) {
            jointFigure.reset(figure);
        }
        document->setModified();
    }
    document->setGroupsChanged();
}

// Reverse of takeOut; without a held node it does nothing. Suppose the parent held A, N, B and N
// held X, Y. After unlink the parent has A, B, X, Y. Inserting N at 1 gives A, N, B, X, Y, and
// moving X and Y under N leaves A, N, B.
void QxGroupListUndoRecord::putBack() {
    if (!document || !node) {
        return;
    }
    QxGroupNode* target = node.get();
    insertAt(document->getGroupList(), nodeIndex, target);
    target->setParent(parent);
    // The node's children follow its former siblings at the end of the
    // parent's list (unlink put them there), so the node goes in at its index
    // before they leave: the list never empties on the way, to be dropped and
    // taken again.
    if (parent) {
        // The spare list is used only if the parent has none of its own. Clearing it keeps its
        // capacity, so the insertion below needs no new memory.
        if (!parent->getChildren() && spare) {
            spare->clear();
            parent->adoptChildren(std::move(spare));
        }
        parent->insertChild(childIndex, target);
    }
    spare.reset();
    if (children) {
        for (QxGroupNode* child : *children) {
            // By now the child hangs under another node or under none. It must leave that list
            // first, or two nodes would list it as their child.
            if (QxGroupNode* current = child->getParent()) {
                current->removeChild(child);
            }
            child->setParent(target);
        }
        target->adoptChildren(std::move(children));
    }
    if (target->getKind() != 0) {
        if (jointFigure) {
            insertAt(document->getFigureList(), jointFigureIndex, jointFigure.release());
        }
        document->setModified();
    }
    node.release();
    document->setGroupsChanged();
}

bool QxGroupListUndoRecord::doUndo() {
    if (created) {
        takeOut();
    } else {
        putBack();
    }
    return true;
}

bool QxGroupListUndoRecord::doRedo() {
    if (created) {
        putBack();
    } else {
        takeOut();
    }
    return true;
}

// ---- QxGroupAttributesUndoRecord -------------------------------------------------

QxGroupAttributesUndoRecord::QxGroupAttributesUndoRecord(QxDocumentServices* doc, bool entries)
    : document(doc), withEntries(entries) {}

QxGroupAttributesUndoRecord::~QxGroupAttributesUndoRecord() = default;

void QxGroupAttributesUndoRecord::addGroup(QxGroupNode* target) {
    auto copy = std::make_unique<QxGroupNode>();
    copy->assign(*target);
    copies.push_back(std::move(copy));
    nodes.push_back(target);
    if (withEntries) {
        entryLists.push_back(target->copyMemberEntries());
    }
}

bool QxGroupAttributesUndoRecord::exchange() {
    bool fusionChanged = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QxGroupNode* target = nodes[i];
        std::unique_ptr<QxMemberEntryList> current;
        if (withEntries) {
            current = target->copyMemberEntries();
        }
        // One changed node is enough. The flag is gathered over the whole loop so that the surface
        // is polygonized once, after the last node has its new values.
        fusionChanged = fusionChanged || target->metaballFusion != copies[i]->metaballFusion;
        QxGroupNode temporary;
        temporary.assign(*target);
        target->assign(*copies[i]);
        copies[i]->assign(temporary);
        target->updateJointFigure();
        // The stored list is traded for the current one only if the node accepted it. On false it
        // stays, and the next exchange offers it again.
        if (withEntries && target->replaceMemberEntries(*entryLists[i])) {
            entryLists[i] = std::move(current);
        }
    }
    if (fusionChanged && document && document->hasMetaElements()) {
        QxFigureViewServices* viewManager = document->getViewManager();
        {
            QxDrawingLock lock(viewManager);
            document->polygonizeMetaSurface();
        }
        document->setModified();
        if (viewManager) {
            viewManager->redraw(true);
        }
    }
    return true;
}

// ---- QxChangeGroupParentRecord ---------------------------------------------------

QxChangeGroupParentRecord::QxChangeGroupParentRecord(QxDocumentServices* doc) : document(doc) {}

QxChangeGroupParentRecord::~QxChangeGroupParentRecord() = default;

void QxChangeGroupParentRecord::addNode(QxGroupNode* target) {
    nodes.push_back(target);
    parents.push_back(target->getParent());
    places.push_back(indexUnderParent(*target));
}

// The saved lists do not name their nodes; exchange pairs them by position with the distinct nodes
// of parents. The list passed in must therefore hold the same set of nodes as the parents recorded
// by addNode.
void QxChangeGroupParentRecord::saveParentEntries(const std::vector<QxGroupNode*>& list) {
    for (QxGroupNode* n : distinctNodes(list)) {
        savedEntries.push_back(n->copyMemberEntries());
    }
}

bool QxChangeGroupParentRecord::exchange() {
    std::vector<std::unique_ptr<QxMemberEntryList>> aside = std::move(savedEntries);
    savedEntries.clear();
    std::vector<QxGroupNode*> current;
    current.reserve(nodes.size());
    for (QxGroupNode* n : nodes) {
        current.push_back(n->getParent());
    }
    saveParentEntries(current);
    std::vector<std::size_t> currentPlaces;
    currentPlaces.reserve(nodes.size());
    for (QxGroupNode* n : nodes) {
        currentPlaces.push_back(indexUnderParent(*n));
    }
    // Every node leaves its list first; then each goes back in at its stored
    // place, lower places first, so that every list is the one stored (the
    // nodes that stayed keep their order between them).
    std::vector<std::size_t> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Say a list was A, B, C, D, and D and B were added in that order, with places 3 and 1.
    // Sorting puts B first: it goes into A, C at 1, giving A, B, C, and D at 3 completes the list.
    // With D first, place 3 would lie outside a list of two.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return places[a] < places[b]; });
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (QxGroupNode* now = nodes[i]->getParent()) {
            now->removeChild(nodes[i]);
        }
        nodes[i]->setParent(nullptr);
    }
    for (const std::size_t i : order) {
        nodes[i]->setParent(parents[i]);
        if (parents[i]) {
            parents[i]->insertChild(places[i], nodes[i]);
        }
    }
    // parents still names the nodes being restored and aside holds their entries, both in node
    // order. Once parents is replaced below, savedEntries lines up with it in the same way, ready
    // for the opposite step.
    const std::vector<QxGroupNode*> restored = distinctNodes(parents);
    for (std::size_t k = 0; k < restored.size() && k < aside.size(); ++k) {
        restored[k]->replaceMemberEntries(*aside[k]);
    }
    parents = std::move(current);
    places = std::move(currentPlaces);
    if (document) {
        document->setGroupsChanged();
    }
    return true;
}

// ---- QxJointAnimationUndoRecord --------------------------------------------------

QxJointAnimationUndoRecord::QxJointAnimationUndoRecord(QxFigureViewServices* manager,
                                                       QxGroupNode* target)
    : viewManager(manager), node(target),
      parameterCount(QxGroupNode::parameterCountOf(target->getKind())) {
    capture(curves, displayMax, displayMin);
}

QxJointAnimationUndoRecord::~QxJointAnimationUndoRecord() = default;

void QxJointAnimationUndoRecord::capture(std::vector<std::unique_ptr<QxBSplineCurve>>& out,
                                         std::vector<float>& max, std::vector<float>& min) const {
    out.clear();
    max.assign(parameterCount, 1.0f);
    min.assign(parameterCount, 0.0f);
    for (int i = 0; i < parameterCount; ++i) {
        const QxBSplineCurve* curve = nullptr;
        node->getAnimationCurve(i, curve, max[i], min[i]);
        // A parameter without a curve gets a null slot, so slot i goes on meaning parameter i. The
        // curve is copied because the record needs its own, which exchange later hands to the
        // node.
        out.push_back(curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
    }
}

bool QxJointAnimationUndoRecord::exchange() {
    std::vector<std::unique_ptr<QxBSplineCurve>> currentCurves;
    std::vector<float> currentMax;
    std::vector<float> currentMin;
    // The capture has to come before setAnimationCurves, which replaces the curves being copied.
    // The members emptied by the moves are refilled right after.
    capture(currentCurves, currentMax, currentMin);
    node->setAnimationCurves(std::move(curves), std::move(displayMax), std::move(displayMin));
    curves = std::move(currentCurves);
    displayMax = std::move(currentMax);
    displayMin = std::move(currentMin);
    if (viewManager) {
        if (QxAnimationWindowServices* window = viewManager->getAnimationWindow()) {
            window->updateGroupItemMark(node);
            window->repaintIfVisible();
        }
    }
    return true;
}

// ---- QxMemberEntriesUndoRecord ---------------------------------------------------

QxMemberEntriesUndoRecord::~QxMemberEntriesUndoRecord() = default;

void QxMemberEntriesUndoRecord::addNode(QxGroupNode* target) {
    nodes.push_back(target);
    entryLists.push_back(target->copyMemberEntries());
}

bool QxMemberEntriesUndoRecord::exchange() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::unique_ptr<QxMemberEntryList> current = nodes[i]->copyMemberEntries();
        if (nodes[i]->replaceMemberEntries(*entryLists[i])) {
            entryLists[i] = std::move(current);
        }
    }
    return true;
}

// ---- QxControlPointPathsUndoRecord -----------------------------------------------

QxControlPointPathsUndoRecord::~QxControlPointPathsUndoRecord() = default;

// Slot k of the result belongs to indices[k], and is null for a point without a path or an index
// outside the list. A null result means something else: the entry had no path list at all, and
// exchange tells the two apart.
std::unique_ptr<QxControlPointPathsUndoRecord::PathList>
QxControlPointPathsUndoRecord::copyPaths(const QxMemberEntry& entry,
                                         const std::vector<int>& indices) {
    if (!entry.controlPointPaths) {
        return nullptr;
    }
    const QxControlPointPaths& paths = *entry.controlPointPaths;
    auto list = std::make_unique<PathList>();
    list->reserve(indices.size());
    for (int index : indices) {
        const QxNurbsCurve* path = index >= 0 && static_cast<std::size_t>(index) < paths.size()
                                       ? paths[index].get()
                                       : nullptr;
        list->push_back(path ? std::make_unique<QxNurbsCurve>(*path) : nullptr);
    }
    return list;
}

void QxControlPointPathsUndoRecord::addFigure(QxModelFigure* figure,
                                              const std::vector<int>& indices) {
    QxGroupNode* group = figure->getGroup();
    if (!group) {
        return;
    }
    figures.push_back(figure);
    indexLists.push_back(indices);
    QxMemberEntry entry;
    group->copyMemberEntry(entry, figure);
    pathLists.push_back(copyPaths(entry, indices));
}

bool QxControlPointPathsUndoRecord::exchange() {
    for (std::size_t f = 0; f < figures.size(); ++f) {
        QxModelFigure* figure = figures[f];
        QxGroupNode* group = figure->getGroup();
        if (!group) {
            continue;
        }
        QxMemberEntry entry;
        group->copyMemberEntry(entry, figure);
        std::unique_ptr<PathList> current = copyPaths(entry, indexLists[f]);
        std::unique_ptr<PathList>& stored = pathLists[f];
        if (!entry.controlPointPaths) {
            if (!stored) {
                continue;
            }
            // The list is built with an empty slot for each control point, so that a stored path
            // has a place to go. With four points and a stored path for point 2, slots 0, 1 and 3
            // stay null.
            entry.controlPointPaths = std::make_unique<QxControlPointPaths>();
            entry.controlPointPaths->resize(
                static_cast<std::size_t>(figure->getControlPointCount()));
        }
        QxControlPointPaths& paths = *entry.controlPointPaths;
        const std::vector<int>& indices = indexLists[f];
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const int index = indices[k];
            if (index < 0 || static_cast<std::size_t>(index) >= paths.size()) {
                continue;
            }
            std::unique_ptr<QxNurbsCurve> wanted = stored ? std::move((*stored)[k]) : nullptr;
            paths[index] = std::move(wanted);
        }
        // A list of nothing but nulls is dropped. An entry that began without paths thus ends
        // without them after undo and redo, and copyPaths gives null for it again.
        if (std::all_of(paths.begin(), paths.end(), [](const auto& p) { return !p; })) {
            entry.controlPointPaths.reset();
        }
        group->setMemberEntry(figure, entry);
        stored = std::move(current);
    }
    return true;
}
