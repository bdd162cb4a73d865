/*
 * Exchanges the figure list of one part with a list held by the undo record. Constructing the
 * record already performs the first exchange, so undo and redo each run the same swap again. The
 * record owns whichever list is out of the part and deletes those figures when it is destroyed.
 * Commands reach it through a replaceable maker function.
 */
#include "figures/groups/QxReplacePartUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"

#include <utility>

namespace {

// The static inside the function is built on first use, so a maker can be installed before the
// other globals of the program are initialised.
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
    // Returning here destroys the figures with the by-value parameter.
    if (!replacePartRecordMaker())
        return nullptr;
    return replacePartRecordMaker()(document, partIndex, std::move(figures));
}

QxReplacePartUndoRecord::QxReplacePartUndoRecord(QxDocumentServices& document, int partIndex,
                                                 std::vector<std::unique_ptr<QxModelFigure>> figures)
    : document_(document), partIndex_(static_cast<unsigned int>(partIndex)) {
    // Reserving first means push_back cannot throw after release() has given up a figure, which
    // would leak it.
    figures_.reserve(figures.size());
    for (std::unique_ptr<QxModelFigure>& figure : figures)
        figures_.push_back(figure.release());
    swap();
}

QxReplacePartUndoRecord::~QxReplacePartUndoRecord() {
    for (QxModelFigure* figure : figures_)
        delete figure;
}

bool QxReplacePartUndoRecord::doUndo() {
    swap();
    return true;
}

bool QxReplacePartUndoRecord::doRedo() {
    swap();
    return true;
}

void QxReplacePartUndoRecord::swap() {
    std::vector<QxPart*>& parts = document_.getPartList();
    // A negative index became a huge unsigned one (-1 gives 4294967295), so this one test refuses
    // it too. The record then simply keeps its own list.
    if (partIndex_ >= parts.size() || parts[partIndex_] == nullptr)
        return;
    QxPart* part = parts[partIndex_];
    std::vector<QxModelFigure*> outgoing = part->figures;
    part->figures = figures_;
    figures_ = std::move(outgoing);
    part->updateBoundingBox();
    for (QxModelFigure* figure : document_.getFigureList()) {
        if (figure == nullptr || figure->getType() != kFigurePart)
            continue;
        auto* placed = static_cast<QxPartFigure*>(figure);
        if (placed->getPart() == part && placed->getReference() != nullptr)
            placed->getReference()->updateBoundingBox();
    }
}

std::unique_ptr<QxUndoRecord> makeReplacePartRecord(
    QxDocumentServices& document, int partIndex, std::vector<std::unique_ptr<QxModelFigure>> figures) {
    return std::make_unique<QxReplacePartUndoRecord>(document, partIndex, std::move(figures));
}
