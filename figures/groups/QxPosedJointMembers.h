#pragma once
// Whether any figure of a list sits in a joint whose pose moves it (a joint
// that is neither a plain group nor a move-along-path joint, posing on): the
// property dialogs then lock its position fields.

#include "figures/groups/QxGroupNode.h"

#include <algorithm>
#include <vector>

template <typename Figure> bool anyInPosedJoint(const std::vector<Figure*>& figures) {
    return std::any_of(figures.begin(), figures.end(), [](const Figure* f) {
        const QxGroupNode* node = f->getGroup();
        return node != nullptr && node->isBoneJoint();
    });
}
