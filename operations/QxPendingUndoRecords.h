#pragma once
// The records of a live edit that is applied again and again (a drag, typed
// values, "適用"): each application first undoes and drops the records of
// the last one, so the figures start from where the operation found them,
// and the last application's records finally go to the history as one step.
//
//     pending.restore();                        // back to the start
//     pending.add(figure->transformWithUndo(m)); // the new application
//     ...
//     document.addUndoRecord(pending.release(u"図形の拡大／縮小"));

#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxUndoRecord;

class QxPendingUndoRecords {
public:
    QxPendingUndoRecords() = default;
    // Records still held are deleted without being undone.
    ~QxPendingUndoRecords();
    QxPendingUndoRecords(const QxPendingUndoRecords&) = delete;
    QxPendingUndoRecords& operator=(const QxPendingUndoRecords&) = delete;

    // Takes ownership; null is ignored.
    void add(QxUndoRecord* record);
    bool empty() const noexcept { return records_.empty(); }
    std::size_t size() const noexcept { return records_.size(); }
    QxUndoRecord* back() const noexcept { return records_.empty() ? nullptr : records_.back().get(); }

    // Undoes every held record, newest first, and deletes them.
    void restore();
    // Deletes every held record without undoing it (the change stays).
    void discard();
    // The held records, oldest first, as one compound step named `name`;
    // null when nothing is held. Leaves this empty.
    QxCompoundUndoRecord* release(const std::u16string& name);

private:
    std::vector<std::unique_ptr<QxUndoRecord>> records_;
};
