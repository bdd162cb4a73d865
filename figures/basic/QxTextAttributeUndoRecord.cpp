/*
 * Saves a text figure's state before an edit and swaps it with the live state in doUndo, which
 * serves redo as well, since each run leaves the replaced state in the record.
 */
#include "figures/basic/QxTextAttributeUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"

QxTextAttributeUndoRecord::QxTextAttributeUndoRecord(QxTextFigure* target, QxDocumentServices* doc)
    : document(doc), selected(target->isSelected()), material(target->getMaterial()),
      visible(target->isVisible()), figure(target),
      shape(static_cast<QxTextShape*>(target->newShapeCopy())) {}

// Defined here because unique_ptr needs the complete QxTextShape, which the header only declares
// forward.
QxTextAttributeUndoRecord::~QxTextAttributeUndoRecord() = default;

void QxTextAttributeUndoRecord::getName(std::u16string& out) const {
    out = u"文字列図形の属性の変更";
}

bool QxTextAttributeUndoRecord::doUndo() {
    const bool wasSelected = figure->isSelected();
    const bool wasVisible = figure->isVisible();
    // An invisible figure ignores select: show it first, deselect before hiding.
    if (visible) {
        figure->setVisible(true);
        figure->select(selected);
    } else {
        figure->select(false);
        figure->setVisible(false);
    }
    selected = wasSelected;
    visible = wasVisible;
    material = figure->setMaterial(material);
    // Copied before setShape, which takes over the released shape; afterwards the current one
    // could no longer be read.
    std::unique_ptr<QxTextShape> previous(static_cast<QxTextShape*>(figure->newShapeCopy()));
    figure->setShape(shape.release());
    shape = std::move(previous);
    if (document != nullptr)
        document->setTexturesChanged();
    return true;
}
