#pragma once
// One "図形の表示/非表示" history entry: the visible and selected flags of the
// figures a show or hide changed. Top-level figures are kept by their index in
// the document's figure list with both flags; figures of part definitions by
// their index in the part's list with the visible flag only. Undo and redo are
// the same exchange of the saved and the current flags, so the entries stay
// valid as long as the history runs records strictly in order.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;
class QxPart;

class QxFigureVisibilityUndoRecord : public QxUndoRecord {
public:
    explicit QxFigureVisibilityUndoRecord(CMy3DViewDoc* document);

    void getName(std::u16string& out) const override;

    // Saves the current flags of the document's figure at `index` (ignored
    // when the index is outside the list). Called before the figure changes.
    void recordFigure(std::uint32_t index);
    // Saves the current visible flag of the part's figure at `index`.
    void recordPartFigure(QxPart* part, std::uint32_t index);

    bool isEmpty() const noexcept { return topIndices.empty() && partIndices.empty(); }
    std::size_t figureEntryCount() const noexcept { return topIndices.size(); }
    std::size_t partEntryCount() const noexcept { return partIndices.size(); }

    // Exchanges saved and current flags; always true.
    bool swapState();

protected:
    bool doUndo() override { return swapState(); }
    bool doRedo() override { return swapState(); }

private:
    CMy3DViewDoc* document = nullptr;
    std::vector<std::uint32_t> topIndices;
    std::vector<bool> topSelected;
    std::vector<bool> topVisible;
    std::vector<std::uint32_t> partIndices;
    std::vector<bool> partVisible;
    std::vector<QxPart*> parts;
};

// Appends the figure at `index` of the record's document to the record.
inline void recordFigureVisibility(QxFigureVisibilityUndoRecord& record, std::uint32_t index) {
    record.recordFigure(index);
}

// Shows or hides a figure the way the visibility commands do: hiding also
// clears the selection (even under a group's selection lock).
void setFigureShown(QxModelFigure& figure, bool visible);
