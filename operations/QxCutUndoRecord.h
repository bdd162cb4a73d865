#pragma once
// "切断": the records of the figures one cut changed, with the cut tool's
// figure list before and after the cut. While the tool runs, undo gives it
// back the list before and redo the list after; indices past the document's
// figure list are never handed over.

#include "figures/core/QxCompoundUndoRecord.h"

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxCutUndoRecord : public QxCompoundUndoRecord {
public:
    QxCutUndoRecord(QxViewManagerServices* views, std::vector<int> before, std::vector<int> after);

    const std::vector<int>& listBefore() const { return before_; }
    const std::vector<int>& listAfter() const { return after_; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void handOver(const std::vector<int>& list) const;

    QxViewManagerServices* views_;
    std::vector<int> before_;
    std::vector<int> after_;
};
