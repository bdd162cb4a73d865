#include "operations/QxControlPointMoveStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxMoveControlPointsHandler.h"

#include <memory>

namespace {

bool hasSelectedControlPoints(QxModelFigure& figure) {
    std::vector<QxControlPoint*> points;
    figure.getSelectedControlPoints(points, true);
    const bool any = !points.empty();
    for (QxControlPoint* p : points)
        delete p;
    return any;
}

} // namespace

std::vector<int> gatherControlPointFigures(CMy3DViewDoc& document, bool animated) {
    std::vector<int> out;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        QxModelFigure* figure = list[i];
        if (figure == nullptr || !figure->isVisible())
            continue;
        QxGroupNode* node = figure->getGroup();
        if (node != nullptr && node->isBoneJoint())
            continue;
        if (animated && (node == nullptr || node->getKind() == 0))
            continue;
        if (!figure->isSelected() && !figure->arePartsSelected())
            continue;
        if (hasSelectedControlPoints(*figure))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

void startControlPointMove(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated) {
    const int mode = animated ? QxMoveControlPointsHandler::animatedInteractionMode
                              : QxMoveControlPointsHandler::plainInteractionMode;
    if (views.currentInteractionMode() == mode) {
        views.resetToDefaultInteraction();
        return;
    }
    std::vector<int> figures = gatherControlPointFigures(document, animated);
    if (figures.empty()) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(
                animated ? u"この操作は、関節（ボーン以外）に属している図形を選択、または部分選択してから行ってください。"
                         : u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    QxViewManagerServices* manager = &views;
    views.startInteraction(mode, [manager, figures, animated]() -> std::unique_ptr<QxInteractionHandler> {
        return std::make_unique<QxMoveControlPointsHandler>(*manager, figures, animated);
    });
}
