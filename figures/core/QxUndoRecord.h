#pragma once
// Base of every undo record. A record is built in the done state; the history
// moves it between done and undone only through undo and redo.

#include <cstdint>
#include <string>

class QxUndoRecord {
public:
    QxUndoRecord() = default;
    QxUndoRecord(const QxUndoRecord&) = delete;
    QxUndoRecord& operator=(const QxUndoRecord&) = delete;
    virtual ~QxUndoRecord() = default;

    // False when already undone. The flag is set before doUndo runs and stays
    // set even when doUndo fails: the history position moves all the same.
    virtual bool undo();
    // False when not undone; otherwise clears the flag, then doRedo.
    virtual bool redo();
    // The history text; empty for records that only live inside a compound.
    virtual void getName(std::u16string& out) const;
    // About the bytes the record holds beyond its own object (figures taken
    // out of the document), as it is when pushed; the history keeps the
    // total of its records within its share of the memory budget.
    virtual std::uint64_t heldBytes() const { return 0; }

    bool isUndone() const noexcept { return undone; }

protected:
    virtual bool doUndo() { return true; }
    virtual bool doRedo() { return true; }

private:
    bool undone = false;
};
