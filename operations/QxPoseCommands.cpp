/*
 * Saves, loads and resets the pose of the joints at and around the current group node. Loading
 * pairs the document's nodes with those of the file and copies joint values over; resetting gives
 * the joints their rest values. Both register an undo entry first, open the affected figures for
 * change, pose the joints one by one, close the figures and then notify the views. For each joint
 * addJoint comes before applyPose, so the pose record meets the joint before it changes, and the
 * animation keys follow into the same entry.
 */
#include "operations/QxPoseCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPoseUndoRecord.h"
#include "operations/QxPoseFile.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using PoseNodeList = std::vector<std::unique_ptr<QxGroupNode>>;

// Kinds 1 to 4 and 6 can be bones; 5 and anything outside the range cannot, whatever isBone says.
bool poseIsBone(const QxGroupNode* node) {
    const int kind = node->getKind();
    return kind >= 1 && kind <= 6 && kind != 5 && node->isBone;
}

// The node itself when it is a bone joint, then each parent up to the first
// node that is not one.
void appendPoseBoneChain(QxGroupNode* node, std::vector<QxGroupNode*>& out) {
    for (QxGroupNode* up = node; up != nullptr && poseIsBone(up); up = up->getParent())
        out.push_back(up);
}

std::size_t poseCommonPrefixLength(const std::u16string& a, const std::u16string& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// Pairs of (document node, file node) from the two roots down: each file
// child takes the remaining target child of its kind whose name shares the
// longest prefix with its own (the earlier one on a tie).
std::vector<std::pair<QxGroupNode*, const QxGroupNode*>> matchPoseNodes(QxGroupNode* target,
                                                                       const QxGroupNode* file) {
    std::vector<std::pair<QxGroupNode*, const QxGroupNode*>> matched{{target, file}};
    std::vector<std::pair<QxGroupNode*, const QxGroupNode*>> stack{{target, file}};
    // Each pair taken from the stack has its children matched in turn. Where either side has no
    // children the branch ends, but the pair itself stays in the result.
    while (!stack.empty()) {
        const auto [t, f] = stack.back();
        stack.pop_back();
        const std::vector<QxGroupNode*>* targetChildren = t->getChildren();
        const std::vector<QxGroupNode*>* fileChildren = f->getChildren();
        if (targetChildren == nullptr || fileChildren == nullptr || targetChildren->empty() ||
            fileChildren->empty())
            continue;
        std::vector<QxGroupNode*> remaining = *targetChildren;
        for (const QxGroupNode* fileChild : *fileChildren) {
            auto best = remaining.end();
            std::size_t bestLength = 0;
            for (auto it = remaining.begin(); it != remaining.end(); ++it) {
                if ((*it)->getKind() != fileChild->getKind())
                    continue;
                const std::size_t length = poseCommonPrefixLength((*it)->name, fileChild->name);
                // The first child of the right kind is taken even with no shared letters; after
                // that only a strictly longer prefix wins, which keeps the earlier one on a tie.
                // For file child "arm_L", "arm_R" scores 4 and a following "arm_L2" replaces it
                // with 5.
                if (best == remaining.end() || length > bestLength) {
                    best = it;
                    bestLength = length;
                }
            }
            // A file child without a partner is dropped along with everything below it.
            if (best == remaining.end())
                continue;
            // Read out before erase invalidates the iterator; the removal keeps a document node
            // from being paired twice.
            QxGroupNode* candidate = *best;
            remaining.erase(best);
            matched.emplace_back(candidate, fileChild);
            stack.emplace_back(candidate, fileChild);
        }
    }
    return matched;
}

// The member figures of the nodes, each opened for change.
std::vector<QxModelFigure*> beginPoseChange(const std::vector<QxGroupNode*>& nodes) {
    std::vector<QxModelFigure*> figures;
    std::vector<QxModelFigure*> members;
    for (const QxGroupNode* node : nodes) {
        node->getMembers(members);
        figures.insert(figures.end(), members.begin(), members.end());
    }
    for (QxModelFigure* figure : figures)
        figure->beginChange();
    return figures;
}

// Must get the very list beginPoseChange returned, so that each beginChange meets its endChange.
void endPoseChange(const std::vector<QxModelFigure*>& figures) {
    for (QxModelFigure* figure : figures)
        figure->endChange();
}

// The compound entry with its pose record first, already in the history.
QxPoseUndoRecord* startPoseEntry(CMy3DViewDoc& document, const char16_t* name,
                                 QxCompoundUndoRecord*& entry) {
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = name;
    auto* pose = new QxPoseUndoRecord(&document);
    compound->addRecord(pose);
    // The raw pointers stay in use after ownership goes to the history: callers keep adding to the
    // entry and the pose record, so the entry must remain there until they finish.
    entry = compound.get();
    document.addUndoRecord(compound.release());
    document.setModified();
    return pose;
}

// Zero for every parameter except the first of kind 3, which rests at 1: three parameters give {1,
// 0, 0}.
std::vector<double> poseRestValues(const QxGroupNode& node) {
    std::vector<double> values(static_cast<std::size_t>(node.getJointParameterCount()), 0.0);
    if (node.getKind() == 3 && !values.empty())
        values[0] = 1.0;
    return values;
}

} // namespace

void onSavePose(CMy3DViewDoc& document) {
    QxGroupNode* node = document.currentGroupNode();
    QxDocumentPrompts* prompts = document.prompts();
    if (node == nullptr || prompts == nullptr)
        return;
    const std::optional<std::string> path = prompts->chooseSavePath(poseFileFilter);
    if (!path)
        return;
    if (QxViewManagerServices* views = document.viewManager())
        views->selectGroupListNode(node, true, false);
    if (!QxPoseFile::write(*path, *node))
        prompts->showError(u"ファイルの書き出しに失敗しました。");
}

void onLoadPose(CMy3DViewDoc& document) {
    QxGroupNode* target = document.currentGroupNode();
    QxDocumentPrompts* prompts = document.prompts();
    if (target == nullptr || prompts == nullptr)
        return;
    const std::optional<std::string> path = prompts->chooseOpenPath(poseFileFilter);
    if (!path)
        return;
    // Owns the file's nodes until the function returns; fileRoot and the matched pairs only point
    // into it.
    PoseNodeList loaded;
    if (QxPoseFile::read(*path, loaded) != QxPoseFile::readOk) {
        prompts->showError(u"ファイルが壊れているか、姿勢ファイルではありません。");
        return;
    }
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr) {
        views->clearGroupListSelection();
        views->selectGroupListNode(target, true, false);
    }
    const QxGroupNode* fileRoot = nullptr;
    for (const auto& node : loaded)
        if (node->getParent() == nullptr) {
            fileRoot = node.get();
            break;
        }
    if (fileRoot == nullptr)
        return;
    // matchPoseNodes compares kinds among children only, so the two roots are checked here;
    // otherwise values of one kind could reach a joint of another. Stopping at this point leaves
    // no history entry, since that is made further down.
    if (fileRoot->getKind() != target->getKind()) {
        prompts->showError(u"ファイル内の根元の関節のタイプが、指定した関節と異なります。");
        return;
    }
    const auto matched = matchPoseNodes(target, fileRoot);

    QxCompoundUndoRecord* entry = nullptr;
    QxPoseUndoRecord* pose = startPoseEntry(document, u"姿勢の読み込み", entry);
    QxDrawingLock lock(views);
    std::vector<QxGroupNode*> affected;
    target->getDescendants(affected);
    appendPoseBoneChain(target, affected);
    pose->figures = beginPoseChange(affected);
    for (const auto& [node, fileNode] : matched) {
        // Kind 0 gets no values; its children were matched as pairs of their own and still get
        // theirs.
        if (node->getKind() == 0)
            continue;
        pose->addJoint(node);
        std::vector<double> values(static_cast<std::size_t>(fileNode->getJointParameterCount()));
        fileNode->getJointParameters(values.data());
        node->applyPose(values.data(), &document);
        node->recordAnimationKeys(*entry, &document);
    }
    endPoseChange(pose->figures);
    if (views != nullptr) {
        views->notifyGroupsChanged(affected);
        views->redraw(false);
    }
}

void onResetPose(CMy3DViewDoc& document) {
    QxGroupNode* current = document.currentGroupNode();
    if (current == nullptr)
        return;
    QxViewManagerServices* views = document.viewManager();
    QxCompoundUndoRecord* entry = nullptr;
    QxPoseUndoRecord* pose = startPoseEntry(document, u"姿勢の初期化", entry);
    QxDrawingLock lock(views);

    // A current node inside the list's selection resets the whole selection; outside it, that
    // selection is cleared and only current is the start. With {A, B} selected, current A starts
    // from both, current C from C alone.
    std::vector<QxGroupNode*> starts{current};
    if (views != nullptr) {
        const std::vector<QxGroupNode*> selected = views->groupListSelectedNodes();
        if (std::find(selected.begin(), selected.end(), current) != selected.end())
            starts = selected;
        else if (!selected.empty())
            views->clearGroupListSelection();
        views->selectGroupListNode(current, true, false);
    }

    // Each node once: the start, everything below it and its bone chain.
    std::vector<QxGroupNode*> reset;
    std::set<const QxGroupNode*> seen;
    const auto take = [&](QxGroupNode* node) {
        // insert reports false for a node already seen, so overlapping starts, such as a node and
        // its own child, pose and record each joint once.
        if (seen.insert(node).second)
            reset.push_back(node);
    };
    for (QxGroupNode* start : starts) {
        take(start);
        std::vector<QxGroupNode*> below;
        start->getDescendants(below);
        for (QxGroupNode* node : below)
            take(node);
        std::vector<QxGroupNode*> chain;
        appendPoseBoneChain(start, chain);
        for (QxGroupNode* node : chain)
            take(node);
    }
    // The member figures of every reset node are bracketed, as loading does.
    pose->figures = beginPoseChange(reset);
    for (QxGroupNode* node : reset) {
        if (node->getKind() == 0)
            continue;
        pose->addJoint(node);
        const std::vector<double> values = poseRestValues(*node);
        node->applyPose(values.data(), &document);
        node->recordAnimationKeys(*entry, &document);
    }
    // The figures are closed before the views are told, so the redraw comes after the last change.
    endPoseChange(pose->figures);
    if (views != nullptr) {
        views->notifyGroupsChanged(reset);
        views->redraw(false);
    }
}
