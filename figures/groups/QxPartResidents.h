#pragma once
// The figures that live inside the document's part definitions. A group can
// hold such figures besides scene figures (an imported layer's block
// figures): they move with the part figures that place them, so a walk that
// moves a group's members in the world passes them by.

#include "figures/groups/QxPart.h"

#include <unordered_set>
#include <vector>

class QxModelFigure;

class QxPartResidents {
public:
    explicit QxPartResidents(const std::vector<QxPart*>& parts) {
        for (const QxPart* part : parts)
            if (part != nullptr)
                residents_.insert(part->figures.begin(), part->figures.end());
    }

    bool contains(const QxModelFigure* figure) const {
        return !residents_.empty() && residents_.count(figure) != 0;
    }

private:
    std::unordered_set<const QxModelFigure*> residents_;
};
