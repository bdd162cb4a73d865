// The group family (kind 5) and the model's group collection: names, the
// tree, members and the selection lock.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"

#include <algorithm>

using namespace kmApiExport;

namespace {

// Null stands for any handle that does not resolve to a group, so callers need this one test
// before using the node.
QxGroupHandle* findApiGroup(QxApiContext& context, km_handle group) {
    return find<QxGroupHandle>(context, group, KM_KIND_GROUP);
}

// Passes a null node on as a null handle, which lets callers hand in the result of getParent() or
// getGroup() without testing it. The handle is marked registered, so this is meant for nodes that
// are in the model, not for a new one.
km_handle makeApiGroupHandle(QxApiContext& context, QxGroupNode* node) {
    return node != nullptr ? make(context, std::make_unique<QxGroupHandle>(node, true)) : nullptr;
}

// New registered handles for every node, all or none; false when `out` is
// short (capacity checked) or a handle cannot be made.
template <class Handle, class Object>
bool writeApiHandles(QxApiContext& context, const std::vector<Object*>& objects, km_handle* out,
                     std::uint64_t capacity, bool checked) {
    // Capacity counts only when `checked` is set; unchecked callers pass 0 and it is ignored. With
    // 5 objects, a checked capacity of 4 returns false before any handle is made, and 5 goes
    // through.
    if (checked && (objects.size() > capacity || (out == nullptr && !objects.empty())))
        return false;
    if (out == nullptr)
        return false;
    // `Handle` is given explicitly by the caller and `Object` is deduced from the vector, so the
    // same code serves group nodes and figures. The handles refer to objects of the model and are
    // marked registered.
    return writeHandlesAllOrNone(context, objects, out, [&](Object* object) {
        return make(context, std::make_unique<Handle>(object, true));
    });
}

// Returns a list of its own, so callers can test or walk it without holding on to the node's
// internal containers.
std::vector<QxGroupNode*> apiDescendantsOf(const QxGroupNode& node) {
    std::vector<QxGroupNode*> nodes;
    node.getDescendants(nodes);
    return nodes;
}

std::vector<QxModelFigure*> apiMembersOf(const QxGroupNode& node) {
    std::vector<QxModelFigure*> figures;
    node.getMembers(figures);
    return figures;
}

} // namespace

// ---- model ----

KM_API int32_t km_model_getGroupCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        // Valid indices for km_model_getGroup and km_model_eraseGroup run from 0 to this count
        // less one. Adding or erasing a group changes the count, and erasing moves later groups
        // down by one.
        return static_cast<int32_t>(context.document().getGroupList().size());
    });
}

KM_API km_handle km_model_getGroup(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const std::vector<QxGroupNode*>& groups = context.document().getGroupList();
        // An index past the end gives a null handle rather than an error.
        return index < groups.size() ? makeApiGroupHandle(context, groups[index]) : nullptr;
    });
}

KM_API km_handle km_model_makeGroup(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // The node starts with an empty name and kind 0, and is not yet in the group list. Its
        // handle is marked unregistered; km_model_addGroup is what puts it in the model.
        auto node = std::make_unique<QxGroupNode>(std::u16string(), 0);
        return make(context, std::make_unique<QxGroupHandle>(node.release(), false));
    });
}

KM_API km_bool km_model_addGroup(km_handle group) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        // A handle that is already registered is refused, which keeps the same node from entering
        // the list twice.
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        {
            const QxDrawingLock drawing(context.viewManager());
            // The node goes in before the record is prepared, because the record needs its final
            // place: in a list that held 3 groups the node now stands at index 3, which is size 4
            // less one.
            document.getGroupList().push_back(handle->node);
            handle->registeredInDB = true;
            // Noting the node gives a joint its joint figure in the figure
            // list; without a command the record goes, the figure stays.
            auto record = std::make_unique<QxGroupListUndoRecord>(&document, true);
            handle->node->prepareListRecord(*record,
                                            static_cast<int>(document.getGroupList().size()) - 1);
            context.addToUndoCommand(record.release());
        }
        // A group of kind 0, such as km_model_makeGroup creates, does not count as a scene change
        // when added; other kinds do. The group list and the modified flag are updated in both
        // cases.
        if (handle->node->getKind() != 0)
            document.setSceneChanged();
        document.setGroupsChanged();
        document.setModified();
        return 1;
    });
}

// Takes a group out of the model, leaving its figures in place, and files what is needed to undo
// that if a command is open. The work runs in a fixed order: note and clear memberships, prepare
// the removal record, unlink the node, erase its list entry, then hand over or drop the records.
KM_API km_bool km_model_eraseGroup(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        std::vector<QxGroupNode*>& groups = document.getGroupList();
        // The last group cannot be erased: with a single group in the list, even index 0 returns
        // 0.
        if (index >= groups.size() || groups.size() < 2)
            return 0;
        QxGroupNode* node = groups[index];
        auto membership = std::make_unique<QxFigureGroupUndoRecord>(&document);
        auto removal = std::make_unique<QxGroupListUndoRecord>(&document, false);
        {
            const QxDrawingLock drawing(context.viewManager());
            // The members stay in the model without a group.
            std::vector<QxModelFigure*>& figures = document.getFigureList();
            // Walks the whole figure list, which may hold null entries. Joint figures are passed
            // over, since the removal record deals with them.
            for (std::size_t i = 0; i < figures.size(); ++i) {
                if (figures[i] != nullptr && figures[i]->getGroup() == node &&
                    figures[i]->getType() != kFigureJoint) {
                    // The place is noted while the figure still points to its group, because that
                    // is the membership an undo has to bring back.
                    membership->addFigure(static_cast<int>(i));
                    figures[i]->setGroup(nullptr);
                }
            }
            // The record takes the node and a joint's figure out of the
            // model; its children move to its parent.
            node->prepareListRecord(*removal, static_cast<int>(index));
            node->unlink();
            // After this line `index` names the next group or the end of the list, so later code
            // has to use `node`, not the index.
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(index));
            if (context.hasOpenUndoCommand()) {
                // Membership is added first and the removal second, the order in which the two
                // changes were made.
                context.addToUndoCommand(membership.release());
                context.addToUndoCommand(removal.release());
            } else {
                // Without a command the records go at once, the node with them.
                membership.reset();
                // Dropped last, because this record takes the node with it; the membership record,
                // which deals with figures of that group, is already gone by then.
                removal.reset();
            }
        }
        document.setSceneChanged();
        document.setGroupsChanged();
        document.setModified();
        return 1;
    });
}

// ---- group ----

KM_API const char16_t* km_group_getName(km_handle group) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        QxGroupHandle* handle = findApiGroup(context, group);
        // Points into the node's own string and is not a copy. It stays valid only until the name
        // changes or the node goes, so a caller who needs it longer must copy it.
        return handle != nullptr ? handle->node->name.c_str() : nullptr;
    });
}

KM_API km_bool km_group_setName(km_handle group, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        if (handle == nullptr || name == nullptr)
            return 0;
        // The text is copied into the node, so the caller may free its buffer afterwards. An empty
        // name is accepted; a null one is not.
        handle->node->name = name;
        // Renaming a group that is not in the model leaves the document's flags alone.
        if (handle->registeredInDB) {
            context.document().setSceneChanged();
            context.document().setGroupsChanged();
        }
        return 1;
    });
}

KM_API int32_t km_group_getType(km_handle group) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxGroupHandle* handle = findApiGroup(context, group);
        // The 0 for an unresolved handle is also the kind of a group made by km_model_makeGroup,
        // so the result alone does not show that the handle was good.
        return handle != nullptr ? handle->node->getKind() : 0;
    });
}

KM_API km_handle km_group_getParent(km_handle group) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxGroupHandle* handle = findApiGroup(context, group);
        // Null means either that the handle did not resolve or that the group stands at the top of
        // the tree.
        return handle != nullptr ? makeApiGroupHandle(context, handle->node->getParent()) : nullptr;
    });
}

// Hangs a group under another one, or makes it a root when `parent` is null. Both groups must be
// in the model, and every check is done before the undo record or the tree is touched.
KM_API km_bool km_group_setParent(km_handle group, km_handle parent) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        if (handle == nullptr || !handle->registeredInDB)
            return 0;
        QxGroupNode* node = handle->node;
        QxGroupNode* newParent = nullptr;
        if (parent != nullptr) {
            QxGroupHandle* parentHandle = findApiGroup(context, parent);
            // A parent handle that is given but does not resolve is an error and returns 0; it is
            // not taken as null, which would quietly turn the node into a root.
            if (parentHandle == nullptr || !parentHandle->registeredInDB)
                return 0;
            newParent = parentHandle->node;
            // Neither the node itself nor one of its descendants: the tree
            // would lose its root.
            const std::vector<QxGroupNode*> below = apiDescendantsOf(*node);
            // With A above B and B above C, moving A under C is refused because C is among A's
            // descendants. Moving C under A passes and lifts C one level.
            if (newParent == node || std::find(below.begin(), below.end(), newParent) != below.end())
                return 0;
        }
        CMy3DViewDoc& document = context.document();
        if (context.hasOpenUndoCommand()) {
            auto record = std::make_unique<QxChangeGroupParentRecord>(&document);
            // Noted before the tree changes, while the node still has its old parent.
            record->addNode(node);
            context.addToUndoCommand(record.release(), node);
        }
        {
            const QxDrawingLock drawing(context.viewManager());
            // The node leaves its old parent's child list first, so that it cannot be listed under
            // two parents. Its own parent pointer is then cleared, which is the final state when
            // no new parent was given.
            if (QxGroupNode* old = node->getParent())
                old->removeChild(node);
            node->setParent(nullptr);
            if (newParent != nullptr)
                newParent->addChild(node);
        }
        document.setSceneChanged();
        document.setGroupsChanged();
        return 1;
    });
}

KM_API int32_t km_group_getChildCount(km_handle group) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxGroupHandle* handle = findApiGroup(context, group);
        // The child list itself may be null, and that counts as no children.
        if (handle == nullptr || handle->node->getChildren() == nullptr)
            return 0;
        return static_cast<int32_t>(handle->node->getChildren()->size());
    });
}

KM_API km_handle km_group_getChild(km_handle group, uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxGroupHandle* handle = findApiGroup(context, group);
        // Tests for the null list before reading its size. Only direct children are numbered here:
        // with 2 children, indices 0 and 1 work and 2 gives null.
        if (handle == nullptr || handle->node->getChildren() == nullptr ||
            index >= handle->node->getChildren()->size())
            return nullptr;
        return makeApiGroupHandle(context, (*handle->node->getChildren())[index]);
    });
}

KM_API int32_t km_group_getAllDescendantsCount(km_handle group) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxGroupHandle* handle = findApiGroup(context, group);
        return handle != nullptr ? static_cast<int32_t>(apiDescendantsOf(*handle->node).size()) : 0;
    });
}

// The caller sizes the buffer with km_group_getAllDescendantsCount, and the tree must not change
// between the two calls. Success is not reported; km_group_getAllDescendants_n does that and
// checks the capacity.
KM_API void km_group_getAllDescendants(km_handle group, km_handle* nodes) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxGroupHandle* handle = findApiGroup(context, group))
            writeApiHandles<QxGroupHandle>(context, apiDescendantsOf(*handle->node), nodes, 0, false);
    });
}

KM_API km_bool km_group_getAllDescendants_n(km_handle group, km_handle* nodes,
                                            uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        return handle != nullptr && writeApiHandles<QxGroupHandle>(
                                        context, apiDescendantsOf(*handle->node), nodes, capacity, true)
                   ? 1
                   : 0;
    });
}

KM_API int32_t km_group_getFigureCount(km_handle group) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxGroupHandle* handle = findApiGroup(context, group);
        return handle != nullptr ? handle->node->getMemberCount() : 0;
    });
}

// Needs a buffer with room for all members, as no capacity is taken. The capacity of 0 passed
// below is ignored because the check is off.
KM_API void km_group_getFigures(km_handle group, km_handle* figures) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxGroupHandle* handle = findApiGroup(context, group))
            writeApiHandles<QxFigureHandle>(context, apiMembersOf(*handle->node), figures, 0, false);
    });
}

KM_API km_bool km_group_getFigures_n(km_handle group, km_handle* figures, uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        return handle != nullptr && writeApiHandles<QxFigureHandle>(
                                        context, apiMembersOf(*handle->node), figures, capacity, true)
                   ? 1
                   : 0;
    });
}

// Moves a figure of the model into a group of the model, taking it out of its former group. It
// returns 0 when nothing is to be done because the figure is already a member.
KM_API km_bool km_group_addFigure(km_handle group, km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* groupHandle = findApiGroup(context, group);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (groupHandle == nullptr || figureHandle == nullptr || !groupHandle->registeredInDB ||
            !figureHandle->registeredInDB)
            return 0;
        QxGroupNode* node = groupHandle->node;
        QxModelFigure* member = figureHandle->figure;
        // Joint figures are not accepted as ordinary members; they come and go with their joint's
        // node, as adding and erasing a group show.
        if (member->getType() == kFigureJoint || node->isMember(member))
            return 0;
        CMy3DViewDoc& document = context.document();
        if (context.hasOpenUndoCommand()) {
            auto record = std::make_unique<QxFigureGroupUndoRecord>(&document);
            const std::vector<QxModelFigure*>& list = document.getFigureList();
            const auto found = std::find(list.begin(), list.end(), member);
            // The iterator distance is the figure's place in the list: a match on the fourth entry
            // gives index 3.
            if (found != list.end())
                record->addFigure(static_cast<int>(found - list.begin()));
            context.addToUndoCommand(record.release());
        }
        const QxDrawingLock drawing(context.viewManager());
        // The old group is left before the new one is joined, since a figure has a single group. A
        // figure without a group skips this step.
        if (QxGroupNode* old = member->getGroup())
            old->removeMember(member);
        node->addMember(member, true);
        return 1;
    });
}

KM_API km_bool km_group_removeFigure(km_handle group, km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* groupHandle = findApiGroup(context, group);
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (groupHandle == nullptr || figureHandle == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        if (groupHandle->node->isMember(figureHandle->figure))
            groupHandle->node->removeMember(figureHandle->figure);
        // Returns 1 even if the figure was not a member, so 0 means only that one of the handles
        // did not resolve.
        return 1;
    });
}

KM_API km_bool km_group_isSelectionLocked(km_handle group) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxGroupHandle* handle = findApiGroup(context, group);
        return handle != nullptr && handle->node->selectionLocked ? 1 : 0;
    });
}

KM_API void km_group_lockSelection(km_handle group, km_bool lock) noexcept {
    runVoid([&](QxApiContext& context) {
        // Sets the lock through the node's method, although km_group_isSelectionLocked reads the
        // field directly.
        if (QxGroupHandle* handle = findApiGroup(context, group))
            handle->node->lockSelection(lock != 0);
    });
}

// ---- figure ----

KM_API km_handle km_figure_getGroup(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // A figure without a group gives null, the same result as a handle that does not resolve.
        return handle != nullptr ? makeApiGroupHandle(context, handle->figure->getGroup()) : nullptr;
    });
}
