#include "figures/core/QxShapeBackupRecord.h"

#include "figures/core/QxFigureListMoves.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxModelFigure.h"

namespace {
std::unique_ptr<QxMemberEntry> entryCopy(QxModelFigure* figure) {
    std::unique_ptr<QxMemberEntry> entry;
    if (QxGroupNode* node = figure->getGroup())
        groupMembership().cloneMemberEntry(*node, entry, figure);
    return entry;
}

// A copy that keeps everything of the figure: clone alone leaves out the
// extra data, assign brings it (and the rest) over as a deep copy.
std::unique_ptr<QxModelFigure> exactCopy(const QxModelFigure& figure) {
    std::unique_ptr<QxModelFigure> copy(figure.clone());
    copy->assign(figure);
    return copy;
}
} // namespace

void exchangeMemberEntry(QxGroupNode* group, QxModelFigure* figure,
                         std::unique_ptr<QxMemberEntry>& stored) {
    if (!group || !groupMembership().isMember(*group, figure))
        return;
    std::unique_ptr<QxMemberEntry> current;
    groupMembership().cloneMemberEntry(*group, current, figure);
    groupMembership().replaceMemberEntry(*group, std::move(stored), figure);
    stored = std::move(current);
}

QxShapeBackupRecord::QxShapeBackupRecord(QxModelFigure* target)
    : figure(target), shape(target->newShapeCopy()), entry(entryCopy(target)) {}

QxShapeBackupRecord::~QxShapeBackupRecord() = default;

// The shape has no size of its own to ask; the figure it was taken from has
// one of the same kind and about the same size.
std::uint64_t QxShapeBackupRecord::heldBytes() const {
    return shape != nullptr ? estimatedFigureBytes(*figure) : 0;
}

bool QxShapeBackupRecord::doUndo() {
    std::unique_ptr<Qx3DFigure> current(figure->newShapeCopy());
    figure->setShape(shape.release());
    shape = std::move(current);
    exchangeMemberEntry(figure->getGroup(), figure, entry);
    return true;
}

QxFigureBackupRecord::QxFigureBackupRecord(QxModelFigure* target)
    : figure(target), copy(exactCopy(*target)), entry(entryCopy(target)) {}

QxFigureBackupRecord::~QxFigureBackupRecord() = default;

std::uint64_t QxFigureBackupRecord::heldBytes() const {
    return copy != nullptr ? estimatedFigureBytes(*copy) : 0;
}

bool QxFigureBackupRecord::doUndo() {
    std::unique_ptr<QxModelFigure> current = exactCopy(*figure);
    figure->assign(*copy);
    copy = std::move(current);
    exchangeMemberEntry(figure->getGroup(), figure, entry);
    return true;
}

QxMemberEntryBackupRecord::QxMemberEntryBackupRecord(QxModelFigure* target)
    : group(target->getGroup()), figure(target), entry(entryCopy(target)) {}

bool QxMemberEntryBackupRecord::doUndo() {
    exchangeMemberEntry(group, figure, entry);
    return true;
}
