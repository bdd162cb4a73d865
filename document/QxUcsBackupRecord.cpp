/*
 * Each exchange copies the live values aside first, since assigning the kept copy overwrites them;
 * a second exchange restores them.
 */
#include "document/QxUcsBackupRecord.h"

#include "document/QxUserCoordinateSystem.h"

QxUcsBackupRecord::QxUcsBackupRecord(QxUserCoordinateSystem& system)
    : copy_(std::make_unique<QxUserCoordinateSystem>(system)), system_(system) {}

QxUcsBackupRecord::~QxUcsBackupRecord() = default;

bool QxUcsBackupRecord::exchange() {
    const QxUserCoordinateSystem current(system_);
    system_.assign(*copy_);
    copy_->assign(current);
    return true;
}
