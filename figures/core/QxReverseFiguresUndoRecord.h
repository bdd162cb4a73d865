/*
 * Reverses the figures at the stored indices directly in the live list, keeping no copies, so the
 * list must outlive the record.
 */
#pragma once
// "図形の反転": reversal is its own inverse, so undo and redo both reverse.

#include "figures/core/QxModelFigure.h"
#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxReverseFiguresUndoRecord : public QxUndoRecord {
public:
    explicit QxReverseFiguresUndoRecord(std::vector<QxModelFigure*>* list) : figureList(list) {}

    void getName(std::u16string& out) const override { out = u"図形の反転"; }

    std::vector<int> indices;

protected:
    bool doUndo() override {
        // An index outside the current list is skipped; one listed twice is reversed twice and
        // ends as it was.
        for (int i : indices)
            if (i >= 0 && i < static_cast<int>(figureList->size()))
                (*figureList)[static_cast<std::size_t>(i)]->reverse();
        return true;
    }
    bool doRedo() override { return doUndo(); }

private:
    std::vector<QxModelFigure*>* figureList;
};
