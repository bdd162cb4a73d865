#pragma once
// "円弧図形の属性の変更": a complete copy of an arc (shape, material, group,
// visibility, extra data, renderRadius) and its selection, swapped with the
// live arc on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxArcFigure;

class QxArcAttributeUndoRecord : public QxUndoRecord {
public:
    // Captures the arc before a change.
    explicit QxArcAttributeUndoRecord(QxArcFigure* target);
    ~QxArcAttributeUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"円弧図形の属性の変更"; }

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    bool selected;
    std::unique_ptr<QxArcFigure> copy;
    QxArcFigure* arc;
};
