#pragma once
// Figures added to the document ("図形の追加" unless the creator names it).
// While undone the record holds the figures it took out and deletes them with
// itself; while done it holds nothing.

#include "figures/core/QxFigureListMoves.h"
#include "figures/core/QxUndoRecord.h"

#include <string>
#include <vector>

class QxDocumentServices;

class QxFigureListUndoRecord : public QxUndoRecord {
public:
    explicit QxFigureListUndoRecord(QxDocumentServices* doc) : document(doc) {}

    void getName(std::u16string& out) const override { out = name; }

    // The figure at index has already been appended to the document's list:
    // remembers the index and registers the figure with the metaball field.
    // False once the record is undone.
    bool recordAddedFigure(int index);
    // Room for count more figures, so that recording them (and undoing the
    // record) allocates nothing.
    void reserveAdded(std::size_t count);

    const std::vector<int>& getPositions() const noexcept { return positions; }
    std::size_t getHeldCount() const noexcept { return held.size(); }
    std::uint64_t heldBytes() const override { return held.heldBytes(); }

    std::u16string name = u"図形の追加";

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    QxDocumentServices* document;
    QxHeldFigures held;
    std::vector<int> positions;
};

// The free-function form the add paths call.
inline bool recordAddedFigure(QxFigureListUndoRecord& record, int index) {
    return record.recordAddedFigure(index);
}
