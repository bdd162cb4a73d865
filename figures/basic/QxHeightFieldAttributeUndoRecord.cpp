/*
 * Stores one height map's attributes and swaps them with the live values, so one exchange serves
 * both undo and redo. The record must be built before the change it is to undo, and each doUndo
 * leaves the replaced values in it for the next call. The figure is held by plain pointer and must
 * still exist whenever the record is applied.
 */
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"

#include "figures/basic/QxHeightFieldFigure.h"

#include <utility>

QxHeightFieldAttributeUndoRecord::QxHeightFieldAttributeUndoRecord(QxHeightFieldFigure* target,
                                                                   bool withHeights)
    : selected(target->isSelected()), smooth(target->smooth), material(target->getMaterial()),
      visible(target->isVisible()), figure(target), drawType(target->drawType) {
    if (const QxHeightField* grid = target->getHeightField()) {
        origin = grid->origin;
        for (int k = 0; k < 3; ++k)
            angles[k] = grid->angles[k];
        cellSizeX = grid->cellSizeX;
        cellSizeY = grid->cellSizeY;
        if (withHeights) {
            columns = grid->columnCount;
            rows = grid->rowCount;
            heights = std::make_unique<QxHeightRows>(grid->rows);
        }
    }
}

void QxHeightFieldAttributeUndoRecord::getName(std::u16string& out) const {
    out = u"高さマップの属性の変更";
}

bool QxHeightFieldAttributeUndoRecord::doUndo() {
    // Visibility first: select does nothing on an invisible figure, so the
    // stored selection would otherwise be lost when visibility changes too.
    const bool liveVisible = figure->isVisible();
    figure->setVisible(visible);
    visible = liveVisible;
    const bool liveSelected = figure->isSelected();
    figure->select(selected);
    selected = liveSelected;
    std::swap(smooth, figure->smooth);
    material = figure->setMaterial(material);
    std::swap(drawType, figure->drawType);

    QxHeightField* grid = figure->getHeightField();
    if (grid == nullptr)
        return true;
    std::swap(origin, grid->origin);
    grid->updateTransform();
    // The live sizes are read first because setSize overwrites them.
    const float liveX = grid->cellSizeX;
    const float liveY = grid->cellSizeY;
    grid->setSize(cellSizeX, cellSizeY); // applied only when both are positive
    cellSizeX = liveX;
    cellSizeY = liveY;
    for (int k = 0; k < 3; ++k)
        std::swap(angles[k], grid->angles[k]);
    // setSize built the matrices with the old angles, so they must be rebuilt after the swap.
    grid->updateTransform();
    if (heights != nullptr) {
        // The samples change places by move, without copying the grid. setData derives the counts
        // and height range anew from the restored rows.
        QxHeightRows live = std::move(grid->rows);
        const std::uint32_t liveColumns = grid->columnCount;
        const std::uint32_t liveRows = grid->rowCount;
        grid->setData(std::move(*heights));
        *heights = std::move(live);
        columns = liveColumns;
        rows = liveRows;
    }
    return true;
}
