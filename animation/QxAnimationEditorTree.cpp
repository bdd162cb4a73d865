// The animation editor's target tree: rebuilding it from the document with
// its state kept, following the figure selection and the animated marks.

#include "animation/QxAnimationEditor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// What rebuildTree remembers of the first visible item.
struct AnimationEditorTopItem {
    // The two roots have no entry in itemRecords, so they need kinds of their own; none stands for
    // a tree without a visible item.
    enum class Kind { none, groupRoot, materialRoot, record } kind = Kind::none;
    // Filled only for Kind::record. It is a copy, compared by sameObject with the new records,
    // because item handles do not survive the rebuild.
    QxAnimationTreeItem record;
};

} // namespace

// The returned pointer stays valid while itemRecords grows, since the vector moves the unique_ptrs
// and not the records they own.
QxAnimationTreeItem* QxAnimationEditor::addRecord(std::unique_ptr<QxAnimationTreeItem> item) {
    itemRecords.push_back(std::move(item));
    return itemRecords.back().get();
}

// Walks each group hierarchy depth first with an explicit stack that pairs a node with its
// parent's tree handle. The pending group is left out together with everything below it, because
// children are pushed only when their parent is inserted.
void QxAnimationEditor::insertGroupItems(QxAnimationTreeHandle root) {
    std::vector<QxGroupNode*>& groups = document->getGroupList();
    QxGroupNode* pending = viewManager != nullptr ? viewManager->pendingGroupNode : nullptr;
    std::vector<std::pair<QxAnimationTreeHandle, QxGroupNode*>> stack;
    // A node reached through its parent but absent from the document's list gets index -1.
    auto indexOf = [&groups](QxGroupNode* node) {
        const auto it = std::find(groups.begin(), groups.end(), node);
        return it == groups.end() ? -1 : static_cast<int>(it - groups.begin());
    };
    auto insert = [&](QxAnimationTreeHandle parent, QxGroupNode* node) {
        auto record = std::make_unique<QxAnimationTreeItem>();
        record->group = node;
        record->index = indexOf(node);
        // The item data is the position the record is about to take in itemRecords. It must be
        // read before addRecord, and records must not be reordered or erased singly later, or
        // record(tree.itemData(item)) would return the wrong one.
        const int data = static_cast<int>(itemRecords.size());
        record->item =
            tree.insertItem(parent, node->name, node->getKind() == 0 ? 0 : 1, data, true);
        tree.setAnimatedMark(record->item, node->isAnimated());
        QxAnimationTreeHandle handle = record->item;
        addRecord(std::move(record));
        if (const std::vector<QxGroupNode*>* children = node->getChildren()) {
            for (QxGroupNode* child : *children) {
                if (child != nullptr && child != pending) {
                    stack.emplace_back(handle, child);
                }
            }
        }
    };
    // Starts only from nodes without a parent; the others are reached through their parent, so
    // they are not inserted twice.
    for (QxGroupNode* node : groups) {
        if (node == nullptr || node->getParent() != nullptr || node == pending) {
            continue;
        }
        insert(root, node);
        // Empties the stack before the next top-level group. The child pushed last is inserted
        // first.
        while (!stack.empty()) {
            auto [parent, child] = stack.back();
            stack.pop_back();
            insert(parent, child);
        }
    }
}

// Builds, for each material, an item with its parameters below it and, if it has effects, a folder
// holding one item per effect with that effect's parameters.
void QxAnimationEditor::insertMaterialItems(QxAnimationTreeHandle root) {
    std::vector<QxMaterial*>& materials = document->getMaterialList();
    std::vector<std::u16string> names;
    std::vector<int> kinds;
    getMaterialAnimationParameters(names, kinds);
    auto insert = [&](QxAnimationTreeHandle parent, std::unique_ptr<QxAnimationTreeItem> record,
                      const std::u16string& text, int image, bool animated) {
        const int data = static_cast<int>(itemRecords.size());
        record->item = tree.insertItem(parent, text, image, data, false);
        tree.setAnimatedMark(record->item, animated);
        return addRecord(std::move(record))->item;
    };
    for (std::size_t m = 0; m < materials.size(); ++m) {
        QxMaterial* material = materials[m];
        if (material == nullptr) {
            continue;
        }
        // Null entries are skipped but still counted, so the index remains the position in the
        // document's material list.
        const int index = static_cast<int>(m);
        auto base = [&](int kind) {
            auto record = std::make_unique<QxAnimationTreeItem>();
            record->material = material;
            record->index = index;
            record->kind = kind;
            return record;
        };
        QxAnimationTreeHandle materialItem = insert(root, base(QxAnimationTreeItem::kindMaterial),
                                                    material->name, 3, material->hasAnimation());
        // While the ambient colour is linked, its row is dropped and the diffuse row carries the
        // first two names joined by a slash. The parameter numbers do not shift, so i still fits
        // the material's own calls.
        const bool linked = !material->isAmbientSeparate();
        for (int i = 0; i < materialAnimationParameterCount; ++i) {
            if (linked && i == materialAmbient) {
                continue;
            }
            auto record = base(QxAnimationTreeItem::kindParameter);
            record->parameter = i;
            record->parameterKind = kinds[static_cast<std::size_t>(i)];
            std::u16string text = names[static_cast<std::size_t>(i)];
            if (linked && i == materialDiffuse) {
                text = names[0] + u"/" + names[1];
            }
            insert(materialItem, std::move(record), text,
                   kinds[static_cast<std::size_t>(i)] == 1 ? 4 : 5,
                   material->isParameterAnimated(i));
        }
        if (material->getEffectCount() <= 0) {
            continue;
        }
        QxAnimationTreeHandle folder = insert(
            materialItem, base(QxAnimationTreeItem::kindEffectsFolder), u"材質効果", 6, false);
        for (int e = 0; e < material->getEffectCount(); ++e) {
            const QxFunctionalMaterial* binding = material->getEffect(e);
            auto effectRecord = base(QxAnimationTreeItem::kindEffect);
            effectRecord->effect = e;
            QxAnimationTreeHandle effectItem =
                insert(folder, std::move(effectRecord),
                       binding != nullptr ? binding->displayName : u"", 6, false);
            // An effect without a binding or tracks keeps its own item, with an empty label when
            // the binding is null, but gets no parameter rows.
            const auto* tracks = material->getEffectTracks(e);
            if (binding == nullptr || tracks == nullptr) {
                continue;
            }
            // Bounded by both lists: three tracks with two declared parameters give two rows.
            for (int j = 0;
                 j < static_cast<int>(tracks->size()) && j < binding->getAnimationParameterCount();
                 ++j) {
                const QxEffectParameterDeclaration& declaration = binding->getAnimationParameter(j);
                auto record = base(QxAnimationTreeItem::kindEffectParameter);
                record->effect = e;
                record->parameter = j;
                record->parameterKind = declaration.isColor ? 1 : 0;
                // Read before the call: the record is moved into insert's argument there, and the
                // order in which arguments are evaluated is not fixed.
                const bool animated = record->isAnimated();
                insert(effectItem, std::move(record), declaration.name, declaration.isColor ? 4 : 5,
                       animated);
            }
        }
    }
}

// Replaces every item while keeping what the user sees. The state is read from the old items
// first, then the tree is emptied and filled, and then the state is carried over to the new
// records that sameObject matches with old ones.
void QxAnimationEditor::rebuildTree() {
    if (document == nullptr) {
        return;
    }
    // 1. The first visible item.
    AnimationEditorTopItem top;
    if (QxAnimationTreeHandle first = tree.firstVisibleItem()) {
        const int data = tree.itemData(first);
        // The roots are inserted with data -1, so they fail this test and are told apart by handle
        // instead.
        if (data >= 0 && data < static_cast<int>(itemRecords.size())) {
            top.kind = AnimationEditorTopItem::Kind::record;
            top.record = *itemRecords[static_cast<std::size_t>(data)];
        } else {
            top.kind = first == materialRoot ? AnimationEditorTopItem::Kind::materialRoot
                                             : AnimationEditorTopItem::Kind::groupRoot;
        }
    }
    // 2. The state of every old item.
    for (const auto& record : itemRecords) {
        // Has to happen before deleteAllItems, after which the old handles can no longer be asked.
        record->wasSelected = record->item != nullptr && tree.isSelected(record->item);
        record->wasExpanded = record->item != nullptr && tree.isExpanded(record->item);
    }
    // The old records are set aside for the matching below. itemRecords must start empty, because
    // the insert methods take its size as the item data and the numbering has to begin at 0.
    std::vector<std::unique_ptr<QxAnimationTreeItem>> old = std::move(itemRecords);
    itemRecords.clear();

    // 3 - 5. New items.
    tree.deleteAllItems();
    groupRoot = tree.insertItem(nullptr, u"グループ/関節", 2, -1, false);
    materialRoot = tree.insertItem(nullptr, u"材質", 2, -1, false);
    insertGroupItems(groupRoot);
    insertMaterialItems(materialRoot);

    // 6. Restore expansion and selection.
    bool caretGiven = false;
    for (const auto& record : itemRecords) {
        const auto found = std::find_if(old.begin(), old.end(),
                                        [&](const auto& o) { return o->sameObject(*record); });
        // An object that was not in the old tree keeps the state it was inserted with.
        if (found == old.end()) {
            continue;
        }
        if ((*found)->wasExpanded) {
            tree.setExpanded(record->item, true);
        }
        if ((*found)->wasSelected) {
            // The first formerly selected item takes the caret, the following ones are only added
            // to the selection. With items 4, 7 and 9 selected before, 4 gets setCaret and 7 and 9
            // get setSelected.
            if (!caretGiven) {
                tree.setCaret(record->item);
                caretGiven = true;
            } else {
                tree.setSelected(record->item, true);
            }
        } else {
            tree.setSelected(record->item, false);
        }
    }
    // 7. Roots expanded and unselected; the first visible item again.
    for (QxAnimationTreeHandle root : {groupRoot, materialRoot}) {
        tree.setExpanded(root, true);
        tree.setSelected(root, false);
    }
    switch (top.kind) {
    case AnimationEditorTopItem::Kind::none:
    case AnimationEditorTopItem::Kind::groupRoot:
        tree.setFirstVisibleItem(groupRoot);
        break;
    case AnimationEditorTopItem::Kind::materialRoot:
        tree.setFirstVisibleItem(materialRoot);
        break;
    case AnimationEditorTopItem::Kind::record:
        // If the object at the top is gone, no record matches and the scroll position is left
        // alone.
        for (const auto& record : itemRecords) {
            if (record->sameObject(top.record)) {
                tree.setFirstVisibleItem(record->item);
                break;
            }
        }
        break;
    }
    // 8. A camera path that is gone.
    validCameraPath();
    // 9, 10.
    old.clear();
    // While this flag is set, the selection and mark methods below return at once, so the records
    // they go through belong to a tree that has been built.
    treeStale = false;
    currentFrame = sliderFrame = frameOfPosition(document->getAnimationPosition());
    moveCameraToCurrentFrame();
    refreshCurveWindow();
    host.updateControls();
}

// Handles, records and selections go together: selectedItems holds indexes into itemRecords, which
// would point at nothing once the records are gone.
void QxAnimationEditor::clearTree() {
    treeStale = false;
    tree.deleteAllItems();
    groupRoot = materialRoot = nullptr;
    itemRecords.clear();
    selectedItems.clear();
    for (auto& list : knotSelections) {
        list.clear();
    }
}

// Returns null for an index out of range. Callers can therefore pass a root's data of -1 straight
// in and test the result.
const QxAnimationTreeItem* QxAnimationEditor::record(int index) const {
    if (index < 0 || index >= static_cast<int>(itemRecords.size())) {
        return nullptr;
    }
    return itemRecords[static_cast<std::size_t>(index)].get();
}

// Selects or deselects the items of a group and of its descendants after a change in the figure
// selection. Material items are not touched, as their records have no group.
void QxAnimationEditor::selectItemsOfSelection(QxGroupNode* group, bool selected) {
    if (group == nullptr || treeStale) {
        return;
    }
    // Climbs from the node through its parents; the group itself counts as within.
    auto within = [group](const QxGroupNode* node) {
        for (; node != nullptr; node = node->getParent()) {
            if (node == group) {
                return true;
            }
        }
        return false;
    };
    // Must come before the selection loop, which goes over visible items only: an item under a
    // collapsed ancestor would be missed.
    if (selected) {
        // Expand every ancestor of the group's item.
        for (const auto& record : itemRecords) {
            if (record->group == group) {
                std::vector<QxAnimationTreeHandle> path;
                // Depth-first search that keeps the handles passed on the way down in path. A
                // failed branch is popped again, while success returns without popping, so path
                // ends up with exactly the ancestors. For an item B under A under a root it holds
                // the root and A, not B.
                std::function<bool(QxAnimationTreeHandle)> find =
                    [&](QxAnimationTreeHandle parent) {
                        for (QxAnimationTreeHandle child : tree.childItems(parent)) {
                            if (child == record->item) {
                                return true;
                            }
                            path.push_back(child);
                            if (find(child)) {
                                return true;
                            }
                            path.pop_back();
                        }
                        return false;
                    };
                if (find(nullptr)) {
                    for (QxAnimationTreeHandle ancestor : path) {
                        tree.setExpanded(ancestor, true);
                    }
                }
                break;
            }
        }
    }
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        const QxAnimationTreeItem* r = record(tree.itemData(item));
        // Items without a record, such as the roots, and material items are passed over.
        if (r == nullptr || r->group == nullptr || !within(r->group)) {
            continue;
        }
        if (selected) {
            tree.setSelected(item, true);
        } else if (tree.isSelected(item)) {
            tree.setSelected(item, false);
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::clearItemSelection() {
    if (treeStale) {
        return;
    }
    for (QxAnimationTreeHandle item : visibleAnimationTreeItems(tree)) {
        if (tree.isSelected(item)) {
            tree.setSelected(item, false);
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::updateGroupItemMark(QxGroupNode* node) {
    if (treeStale) {
        return;
    }
    for (const auto& record : itemRecords) {
        // Material records have a null group, so without the second test a null node would match
        // them and then be dereferenced.
        if (record->group == node && node != nullptr) {
            tree.setAnimatedMark(record->item, node->isAnimated());
        }
    }
    refreshCurveWindow();
}

void QxAnimationEditor::updateMaterialItemMarks(QxMaterial* material) {
    if (treeStale) {
        return;
    }
    for (const auto& record : itemRecords) {
        // Passes over group records and other materials. The null test keeps a null material from
        // matching records that have none.
        if (record->group != nullptr || record->material != material || material == nullptr) {
            continue;
        }
        // The material's own mark sums up its animation, while parameter rows ask their record.
        // The effects folder and the effect items were inserted unmarked and stay so.
        switch (record->kind) {
        case QxAnimationTreeItem::kindMaterial:
            tree.setAnimatedMark(record->item, material->hasAnimation());
            break;
        case QxAnimationTreeItem::kindParameter:
        case QxAnimationTreeItem::kindEffectParameter:
            tree.setAnimatedMark(record->item, record->isAnimated());
            break;
        default:
            break;
        }
    }
    refreshCurveWindow();
}

// Repaints the curve window if one of the given groups is among the selected items. The first
// match is enough, so it repaints at most once.
void QxAnimationEditor::redrawIfShowing(const std::vector<QxGroupNode*>& nodes) {
    if (treeStale) {
        return;
    }
    for (int index : selectedItems) {
        const QxAnimationTreeItem* r = record(index);
        if (r != nullptr && r->group != nullptr &&
            std::find(nodes.begin(), nodes.end(), r->group) != nodes.end()) {
            host.repaintCurveWindow();
            return;
        }
    }
}
