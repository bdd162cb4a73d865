/*
 * Asks the views for the selection a command works on and turns it into figure indices. The
 * movable variant accepts part selections and filters out bone figures, while the whole-figure
 * variant passes the answer on unchanged.
 */
#include "operations/QxOperationTargets.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

bool selectMovableFigures(CMy3DViewDoc& document, QxViewManagerServices& views, int commandId,
                          const std::u16string& caption, std::vector<int>& indices) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    request.caption = caption;
    std::vector<int> selected;
    if (!views.requireSelectionBeforeCommand(selected, request, commandId))
        return false;
    // Cleared only after a successful selection, so a cancel leaves the caller's list as it was.
    indices.clear();
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : selected) {
        const QxGroupNode* node = list[static_cast<std::size_t>(index)]->getGroup();
        // A figure without a group stays in: of {2, 5, 7} with only 5 in a bone joint, {2, 7}
        // remain.
        if (node == nullptr || !node->isBoneJoint())
            indices.push_back(index);
    }
    if (indices.empty()) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(u"ボーンに属している図形は動かせません。");
        return false;
    }
    return true;
}

bool selectWholeFigures(QxViewManagerServices& views, int commandId,
                        const std::u16string& caption, std::vector<int>& indices) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = false;
    request.caption = caption;
    return views.requireSelectionBeforeCommand(indices, request, commandId);
}
