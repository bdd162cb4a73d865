#include "document/QxFigureVisibilityUndoRecord.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"

void setFigureShown(QxModelFigure& figure, bool visible) {
    if (!visible) {
        // Deselecting works on visible figures only and is never refused.
        figure.setVisible(true);
        figure.select(false);
    }
    figure.setVisible(visible);
}

QxFigureVisibilityUndoRecord::QxFigureVisibilityUndoRecord(CMy3DViewDoc* document)
    : document(document) {}

void QxFigureVisibilityUndoRecord::getName(std::u16string& out) const {
    out = u"図形の表示/非表示";
}

void QxFigureVisibilityUndoRecord::recordFigure(std::uint32_t index) {
    if (document == nullptr || index >= document->getFigureList().size())
        return;
    const QxModelFigure* figure = document->getFigureList()[index];
    topIndices.push_back(index);
    topSelected.push_back(figure->isSelected());
    topVisible.push_back(figure->isVisible());
}

void QxFigureVisibilityUndoRecord::recordPartFigure(QxPart* part, std::uint32_t index) {
    if (part == nullptr || index >= part->figures.size())
        return;
    partIndices.push_back(index);
    partVisible.push_back(part->figures[index]->isVisible());
    parts.push_back(part);
}

bool QxFigureVisibilityUndoRecord::swapState() {
    if (document != nullptr) {
        const std::vector<QxModelFigure*>& figures = document->getFigureList();
        for (std::size_t k = 0; k < topIndices.size(); ++k) {
            if (topIndices[k] >= figures.size())
                continue;
            QxModelFigure& figure = *figures[topIndices[k]];
            const bool wasVisible = figure.isVisible();
            const bool wasSelected = figure.isSelected();
            setFigureShown(figure, topVisible[k]);
            // Refused for hidden figures and under a selection lock.
            figure.select(topSelected[k]);
            topVisible[k] = wasVisible;
            topSelected[k] = wasSelected;
        }
    }
    for (std::size_t k = 0; k < partIndices.size(); ++k) {
        QxPart* part = parts[k];
        if (partIndices[k] >= part->figures.size())
            continue;
        QxModelFigure& figure = *part->figures[partIndices[k]];
        const bool wasVisible = figure.isVisible();
        setFigureShown(figure, partVisible[k]);
        partVisible[k] = wasVisible;
    }
    return true;
}
