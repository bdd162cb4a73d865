#pragma once
// A compound record of one subdivision-surface figure: after its children
// have run (undo last to first, redo first to last) the figure's cache is
// rebuilt once.

#include "figures/core/QxCompoundUndoRecord.h"

class QxSDivSurfaceFigure;

class QxSDivSurfaceCompoundUndoRecord : public QxCompoundUndoRecord {
public:
    explicit QxSDivSurfaceCompoundUndoRecord(QxSDivSurfaceFigure* figure) : figure(figure) {}

    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    QxSDivSurfaceFigure* figure; // not owned
};
