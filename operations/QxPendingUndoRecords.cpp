/*
 * Keeps undo records in the order they were added and either undoes them, drops them or moves them
 * into one compound record.
 */
#include "operations/QxPendingUndoRecords.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxUndoRecord.h"

QxPendingUndoRecords::~QxPendingUndoRecords() = default;

void QxPendingUndoRecords::add(QxUndoRecord* record) {
    if (record != nullptr)
        records_.emplace_back(record);
}

void QxPendingUndoRecords::restore() {
    // Later records may build on the state earlier ones left, so undoing runs backwards.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        (*it)->undo();
    records_.clear();
}

void QxPendingUndoRecords::discard() {
    records_.clear();
}

QxCompoundUndoRecord* QxPendingUndoRecords::release(const std::u16string& name) {
    if (records_.empty())
        return nullptr;
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = name;
    for (std::unique_ptr<QxUndoRecord>& record : records_)
        compound->addRecord(record.release());
    // Only emptied pointers remain after the loop; clearing makes empty() true again.
    records_.clear();
    return compound.release();
}
