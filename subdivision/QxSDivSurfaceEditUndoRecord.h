#pragma once
// An unnamed compound of the records of one edit of a subdivision surface:
// after its children are undone (last to first) or redone (first to last) the
// figure's subdivision is rebuilt, so the cache matches the restored mesh.

#include "figures/QxCompoundUndoRecord.h"

class QxSDivSurfaceFigure;

class QxSDivSurfaceEditUndoRecord : public QxCompoundUndoRecord {
public:
    explicit QxSDivSurfaceEditUndoRecord(QxSDivSurfaceFigure* figure) : figure(figure) {}

    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    QxSDivSurfaceFigure* figure; // not owned
};
