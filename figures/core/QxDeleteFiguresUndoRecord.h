#pragma once
// "図形の削除": while the deletion is in force the record holds the figures
// with their groups and entries; undo merges them back at their indices.

#include "figures/core/QxFigureListMoves.h"
#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxDocumentServices;
class QxModelFigure;

class QxDeleteFiguresUndoRecord : public QxUndoRecord {
public:
    explicit QxDeleteFiguresUndoRecord(QxDocumentServices* doc) : document(doc) {}

    void getName(std::u16string& out) const override { out = u"図形の削除"; }

    // Records a figure about to be deleted (ascending indices): takes it out of
    // its group with its entry and withdraws it from the metaball field. The
    // creator then removes it, after all, from the document's list. False once
    // the record is undone.
    bool addFigure(QxModelFigure* figure, int index);
    // Room for count more figures, so that adding them allocates nothing.
    void reserveFigures(std::size_t count);

    const std::vector<int>& getPositions() const noexcept { return positions; }
    std::size_t getHeldCount() const noexcept { return held.size(); }
    std::uint64_t heldBytes() const override { return held.heldBytes(); }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    QxDocumentServices* document;
    QxHeldFigures held;
    std::vector<int> positions;
};
