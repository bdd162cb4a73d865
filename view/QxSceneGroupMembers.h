#pragma once
// The members of a group that are figures of the scene. A group can also hold
// figures that live inside parts (an imported layer's block figures): those
// are drawn through their part figures and are never selected on their own,
// so a group-wise selection leaves them out.

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <unordered_set>
#include <vector>

class QxSceneGroupMembers {
public:
    explicit QxSceneGroupMembers(const std::vector<QxModelFigure*>& sceneFigures)
        : sceneFigures_(sceneFigures) {}

    // Replaces `out` with the node's members that are in the scene's list.
    void collect(const QxGroupNode& node, std::vector<QxModelFigure*>& out) {
        node.getMembers(out);
        if (scene_.empty())
            scene_.insert(sceneFigures_.begin(), sceneFigures_.end());
        std::erase_if(out, [this](const QxModelFigure* member) { return !scene_.count(member); });
    }

private:
    const std::vector<QxModelFigure*>& sceneFigures_;
    std::unordered_set<const QxModelFigure*> scene_;
};
