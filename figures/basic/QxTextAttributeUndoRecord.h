#pragma once
// "文字列図形の属性の変更": a text figure's selection, material, visibility
// and shape, exchanged with the figure's on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxDocumentServices;
class QxMaterial;
class QxTextFigure;
class QxTextShape;

class QxTextAttributeUndoRecord : public QxUndoRecord {
public:
    QxTextAttributeUndoRecord(QxTextFigure* figure, QxDocumentServices* document);
    ~QxTextAttributeUndoRecord() override;

    void getName(std::u16string& out) const override;

protected:
    // The stored shape goes to the figure through setShape (rendering again
    // when font or text differ); the figure's previous shape is kept instead.
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxDocumentServices* document;
    bool selected;
    QxMaterial* material;
    bool visible;
    QxTextFigure* figure;
    std::unique_ptr<QxTextShape> shape;
};
