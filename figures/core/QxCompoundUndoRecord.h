#pragma once
// A named sequence of records undone last-to-first and redone first-to-last.

#include "figures/core/QxUndoRecord.h"

#include <string>
#include <vector>

class QxCompoundUndoRecord : public QxUndoRecord {
public:
    QxCompoundUndoRecord() = default;
    ~QxCompoundUndoRecord() override;

    void getName(std::u16string& out) const override { out = name; }

    // Takes ownership; null entries are kept and skipped.
    void addRecord(QxUndoRecord* record) { children.push_back(record); }
    // Room for `count` records, so that as many addRecord calls allocate nothing.
    void reserveRecords(std::size_t count) { children.reserve(count); }

    std::size_t getRecordCount() const noexcept { return children.size(); }
    std::uint64_t heldBytes() const override {
        std::uint64_t bytes = 0;
        for (const QxUndoRecord* child : children)
            if (child != nullptr)
                bytes += child->heldBytes();
        return bytes;
    }
    QxUndoRecord* getRecord(std::size_t i) const { return children[i]; }

    std::u16string name;

protected:
    // Children keep their own flags, so a child already in the wanted state is
    // skipped by its own guard; their results are ignored.
    bool doUndo() override;
    bool doRedo() override;

    std::vector<QxUndoRecord*> children;
};
