#pragma once
// Selection changes with undo. A whole-figure record lists the figures whose
// selected state it changed (and, for select-all and deselect-all, the state
// of every other figure); a partial record lists, per entry, the parts of one
// figure. Both apply their change when it is recorded.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

class QxSelectionUndoRecord : public QxUndoRecord {
public:
    explicit QxSelectionUndoRecord(CMy3DViewDoc* document);

    // The history text; empty inside a compound record.
    void setName(std::u16string text) { name = std::move(text); }
    void getName(std::u16string& out) const override;

    // Each records and applies the state; false when nothing was recorded.
    bool setAll(bool select);
    bool setFigures(const std::vector<std::uint32_t>& indices, bool select);
    bool setFigureList(const std::vector<QxModelFigure*>& figures, bool select);

    // How the change was encoded: the listed figures and whether a whole step
    // covers the rest.
    std::size_t listedFigureCount() const noexcept { return figures.size(); }
    bool hasWholeStep() const noexcept { return wholeStep; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void applyWholeStep();
    void applyList();

    std::u16string name;
    CMy3DViewDoc* document = nullptr;
    // The states the next undo (or redo) gives; they flip after each.
    bool listState = false;
    bool wholeStep = false;
    bool wholeState = false;
    std::vector<QxModelFigure*> figures;
};

class QxPartialSelectionUndoRecord : public QxUndoRecord {
public:
    explicit QxPartialSelectionUndoRecord(CMy3DViewDoc* document);

    void setName(std::u16string text) { name = std::move(text); }
    void getName(std::u16string& out) const override;

    bool clearParts(std::uint32_t figureIndex);
    bool setParts(std::uint32_t figureIndex, bool select, const std::vector<int>& parts);

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    struct Entry {
        bool listState = false;
        bool wholeStep = false;
        bool wholeState = false;
        std::uint32_t figureIndex = 0;
        std::vector<int> parts;
    };
    void applyWholeStep(Entry& entry);
    void applyList(Entry& entry);

    std::u16string name;
    CMy3DViewDoc* document = nullptr;
    std::vector<Entry> entries;
};
