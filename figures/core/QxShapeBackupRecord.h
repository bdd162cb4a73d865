#pragma once
// Backups of one figure, built before a change and exchanged on undo and redo
// (no history text: they live inside compound records).

#include "figures/core/QxMemberEntry.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <memory>

class Qx3DFigure;
class QxGroupNode;
class QxModelFigure;

// The figure's shape and its member entry.
class QxShapeBackupRecord : public QxUndoRecord {
public:
    explicit QxShapeBackupRecord(QxModelFigure* target);
    ~QxShapeBackupRecord() override;

    const Qx3DFigure* getStoredShape() const noexcept { return shape.get(); }
    // About the bytes of the stored shape, as the figure's own estimate.
    std::uint64_t heldBytes() const override;

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxModelFigure* figure;
    std::unique_ptr<Qx3DFigure> shape;
    std::unique_ptr<QxMemberEntry> entry;
};

// Everything of the figure, through assign, and its member entry. The stored
// copy is exact (extra data included), so the exchange never loses data.
class QxFigureBackupRecord : public QxUndoRecord {
public:
    explicit QxFigureBackupRecord(QxModelFigure* target);
    ~QxFigureBackupRecord() override;

    const QxModelFigure* getStoredFigure() const noexcept { return copy.get(); }
    std::uint64_t heldBytes() const override;

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxModelFigure* figure;
    std::unique_ptr<QxModelFigure> copy;
    std::unique_ptr<QxMemberEntry> entry;
};

// The member entry only, in the group the figure had when recorded.
class QxMemberEntryBackupRecord : public QxUndoRecord {
public:
    explicit QxMemberEntryBackupRecord(QxModelFigure* target);

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxGroupNode* group;
    QxModelFigure* figure;
    std::unique_ptr<QxMemberEntry> entry;
};

// Exchanges the stored entry with the group's entry for the figure; nothing
// when the figure is not a member of the group.
void exchangeMemberEntry(QxGroupNode* group, QxModelFigure* figure,
                         std::unique_ptr<QxMemberEntry>& stored);
