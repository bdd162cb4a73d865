#pragma once
// Selection changes with undo. A whole-figure record lists the figures whose
// selected state it changed (and, for select-all and deselect-all, the state
// of every other figure); a partial record lists, per entry, the parts of one
// figure. Both apply their change when it is recorded.

#include "figures/QxUndoRecord.h"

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

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    // ---- Record state (its owner completes this section) ----
    std::u16string name;
    CMy3DViewDoc* document = nullptr;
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
    // ---- Record state (its owner completes this section) ----
    std::u16string name;
    CMy3DViewDoc* document = nullptr;
};
