#include "figures/basic/QxHeightFieldTextureUndoRecord.h"

QxHeightFieldTextureUndoRecord::QxHeightFieldTextureUndoRecord(QxHeightFieldFigure* target)
    : figure(target), mappings(target->copyMappings()) {}

bool QxHeightFieldTextureUndoRecord::doUndo() {
    figure->swapMappings(mappings);
    return true;
}
