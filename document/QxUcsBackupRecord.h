#pragma once
// Undoes a change of one user coordinate system's values (name, frame, saved
// view, drawing plane, extra data): built from the system before the change,
// undo and redo exchange the system's values with the copy. It has no history
// text of its own and lives inside a compound record.

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxUserCoordinateSystem;

class QxUcsBackupRecord : public QxUndoRecord {
public:
    // Keeps `system` (it must outlive the record, as every record's document
    // objects do) and a copy of its values now.
    explicit QxUcsBackupRecord(QxUserCoordinateSystem& system);
    ~QxUcsBackupRecord() override;

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    std::unique_ptr<QxUserCoordinateSystem> copy_;
    QxUserCoordinateSystem& system_;
};
