#pragma once
// A figure appended to a part definition (a child of a compound record).

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxModelFigure;
class QxPart;

class QxPartFigureAddUndoRecord : public QxUndoRecord {
public:
    // Built after the figure has been appended to the part's list.
    explicit QxPartFigureAddUndoRecord(QxPart* target);
    ~QxPartFigureAddUndoRecord() override;

    QxModelFigure* getHeldFigure() const noexcept { return heldFigure; }

protected:
    // False when the part has no figure to take out.
    bool doUndo() override;
    // False when no figure is held.
    bool doRedo() override;

private:
    QxPart* part;
    QxModelFigure* heldFigure = nullptr; // owned while undone
};
