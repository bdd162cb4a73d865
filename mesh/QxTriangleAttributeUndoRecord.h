#pragma once
// "三角形の属性の変更": a full copy of one triangle figure (shape, material,
// group, visibility, texture mapping) and its selection state, exchanged with
// the live figure on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxTriangleFigure;

class QxTriangleAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxTriangleAttributeUndoRecord(QxTriangleFigure* target);
    ~QxTriangleAttributeUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"三角形の属性の変更"; }

    const QxTriangleFigure& getHolder() const noexcept { return *holder; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    std::unique_ptr<QxTriangleFigure> holder;
    QxTriangleFigure* figure;
};
