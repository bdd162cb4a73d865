/*
 * Runs the cutting line over the tool's figure list and records the result as one undo step.
 * executeCut and the base class's double click both go through runCut, which calls cutAlongLine;
 * that replaces cut figures by their pieces in figures_, and restoreFigureList puts an older or
 * newer list back.
 */
#include "operations/QxCutByLineHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxCutUndoRecord.h"
#include "operations/QxOperationStart.h"

#include <cstddef>
#include <memory>

QxCutByLineHandler::QxCutByLineHandler(QxViewManagerServices& views)
    : QxCutLineHandler(views, form_) {
    form_.cut = [this] { executeCut(); };
    openWindow(form_);
}

QxCutByLineHandler::~QxCutByLineHandler() { closeWindow(); }

void QxCutByLineHandler::getHelpText(std::u16string& text) {
    text = u"左ボタンで切断線を指定し、図形を切断したり切れ目を入れたりします。右クリック：直前の点"
           u"を解除します。";
}

void QxCutByLineHandler::executeCut() { runCut(line_.lineView()); }

void QxCutByLineHandler::restoreFigureList(const std::vector<int>& figureIndices) {
    const auto count = static_cast<int>(document_.getFigureList().size());
    figures_.clear();
    for (const int index : figureIndices)
        if (index >= 0 && index < count)
            figures_.push_back(index);
}

// Removing a figure shifts the later ones down, so both index lists are corrected after each cut.
// With eight figures and figures_ {2, 5}, cutting 2 into pieces {7, 8} turns 5 into 4; cutting 4
// into {8, 9} then turns 7, 8 into 6, 7, and the list ends as {6, 7, 8, 9}.
void QxCutByLineHandler::cutAlongLine(QxInteractionView&) {
    const std::vector<Qx3DPoint> rays = line_.rays(form_.options.closeLine);
    const std::vector<int> before = figures_;
    std::vector<QxUndoRecord*> records;
    {
        QxDrawingLock lock(&views_);
        std::vector<int> newIndices;
        // k advances only past entries that stay, since erase moves the next one into its place.
        // Pieces wait in newIndices so that the same line does not cut them again.
        for (std::size_t k = 0; k < figures_.size();) {
            const int i = figures_[k];
            const std::vector<QxModelFigure*>& list = document_.getFigureList();
            if (i < 0 || static_cast<std::size_t>(i) >= list.size() ||
                list[static_cast<std::size_t>(i)] == nullptr) {
                ++k;
                continue;
            }
            std::vector<int> pieces;
            QxUndoRecord* record = list[static_cast<std::size_t>(i)]->cutByLine(
                pieces, i, rays, form_.options.frontSideOnly, &views_, &document_);
            // A record without pieces means the figure changed but kept its index, as with a slit.
            if (record != nullptr)
                records.push_back(record);
            if (pieces.empty()) {
                ++k;
                continue;
            }
            for (int& index : figures_)
                if (index > i)
                    --index;
            for (int& index : newIndices)
                if (index > i)
                    --index;
            figures_.erase(figures_.begin() + static_cast<std::ptrdiff_t>(k));
            newIndices.insert(newIndices.end(), pieces.begin(), pieces.end());
        }
        figures_.insert(figures_.end(), newIndices.begin(), newIndices.end());
    }
    if (records.empty())
        return;
    auto record = std::make_unique<QxCutUndoRecord>(&views_, before, figures_);
    for (QxUndoRecord* child : records)
        record->addRecord(child);
    document_.addUndoRecord(record.release());
    document_.setModified();
    document_.setSceneChanged();
    views_.redraw(false);
}

bool startCutByLine(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startPreparedOperation<QxCutByLineHandler>(
        views, [figureIndices](QxCutByLineHandler& handler) { handler.setFigures(figureIndices); });
}
