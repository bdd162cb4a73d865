/*
 * Keeps figures and copies of their mappings in two parallel lists and exchanges each copy with
 * the live mapping, which makes the same step work for undo and redo.
 */
#include "mesh/QxFigureTextureUndoRecord.h"

#include "mesh/QxTriangleFigure.h"

QxFigureTextureUndoRecord::QxFigureTextureUndoRecord() = default;
QxFigureTextureUndoRecord::~QxFigureTextureUndoRecord() = default;

void QxFigureTextureUndoRecord::addFigure(QxModelFigure* figure) {
    std::unique_ptr<QxTriangleTexCoords> copy;
    if (figure != nullptr && figure->getType() == kFigureTriangle) {
        if (const QxTriangleTexCoords* m =
                static_cast<QxTriangleFigure*>(figure)->getStoredTextureMapping())
            copy = std::make_unique<QxTriangleTexCoords>(*m);
    }
    // Null and other figures get an entry too, so index i means the same figure in both lists.
    figures.push_back(figure);
    mappings.push_back(std::move(copy));
}

bool QxFigureTextureUndoRecord::doUndo() {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i] == nullptr || figures[i]->getType() != kFigureTriangle)
            continue;
        // The live mapping itself is exchanged, so a mapping the main view
        // hides is kept rather than dropped.
        auto* triangle = static_cast<QxTriangleFigure*>(figures[i]);
        // Taken out before the saved one goes in, so it can become the state for the next
        // exchange.
        std::unique_ptr<QxTriangleTexCoords> current = triangle->takeTextureMapping();
        triangle->setTextureMapping(std::move(mappings[i]));
        mappings[i] = std::move(current);
    }
    return true;
}
