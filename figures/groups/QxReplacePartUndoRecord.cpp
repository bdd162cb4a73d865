#include "figures/groups/QxReplacePartUndoRecord.h"

#include "figures/core/QxModelFigure.h"

#include <utility>

namespace {

QxReplacePartUndoRecordMaker& replacePartRecordMaker() {
    static QxReplacePartUndoRecordMaker maker;
    return maker;
}

} // namespace

void installReplacePartUndoRecordMaker(QxReplacePartUndoRecordMaker maker) {
    replacePartRecordMaker() = std::move(maker);
}

bool isReplacePartUndoRecordMakerInstalled() {
    return static_cast<bool>(replacePartRecordMaker());
}

std::unique_ptr<QxUndoRecord> makeReplacePartUndoRecord(
    QxDocumentServices& document, int partIndex, std::vector<std::unique_ptr<QxModelFigure>> figures) {
    if (!replacePartRecordMaker())
        return nullptr;
    return replacePartRecordMaker()(document, partIndex, std::move(figures));
}
