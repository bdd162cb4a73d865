// Dropping the empty groups of an exchange read.

#include "document/QxEmptyReadGroups.h"

#include "document/QxNativeFileContext.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"

#include <algorithm>
#include <unordered_set>

namespace {

// A null child list counts the same as an empty one.
bool hasChildren(const QxGroupNode& node) {
    const std::vector<QxGroupNode*>* children = node.getChildren();
    return children != nullptr && !children->empty();
}

} // namespace

void dropEmptyReadGroups(QxNativeReadBatch& batch) {
    std::unordered_set<const QxGroupNode*> named;
    for (const auto& figure : batch.figures)
        named.insert(figure->getGroup());
    // Part figures are listed in their part, so they are gathered as well; otherwise a group that
    // only they name could be freed while they still point to it.
    for (const auto& part : batch.parts)
        for (const QxModelFigure* figure : part->figures)
            if (figure != nullptr)
                named.insert(figure->getGroup());
    const auto empty = [&](const std::unique_ptr<QxGroupNode>& node) {
        return node->getKind() == 0 && node->getMemberCount() == 0 && !hasChildren(*node) &&
               node->jointFigure == nullptr && !named.contains(node.get());
    };
    // Children come after their parents: one pass from the back empties a
    // whole branch.
    bool dropped = false;
    for (auto it = batch.groups.rbegin(); it != batch.groups.rend(); ++it) {
        if (!empty(*it))
            continue;
        (*it)->unlink();
        // The group is unlinked first, so its parent can test as childless later in this pass.
        // Resetting leaves a null slot instead of erasing, which keeps the reverse iterator valid.
        it->reset();
        dropped = true;
    }
    if (dropped)
        std::erase_if(batch.groups, [](const auto& node) { return node == nullptr; });
}
