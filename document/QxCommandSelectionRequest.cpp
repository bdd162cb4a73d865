/*
 * Turns the current selection into a list of figure indices for a command. When whole figures are
 * accepted, a first pass looks for a lone unselected candidate, selects it through an undo record
 * and returns at once. Otherwise a second pass collects what is already selected, as whole figures
 * or through their parts.
 */
#include "document/QxCommandSelectionRequest.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

bool containsType(const std::vector<int>& types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

bool gatherCommandTargets(CMy3DViewDoc& document, std::vector<int>& out,
                          const QxCommandSelectionRequest& request) {
    out.clear();
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    auto isCandidate = [&](const QxModelFigure* figure) {
        return figure && figure->isVisible() &&
               (request.anyType || containsType(request.figureTypes, figure->getType()));
    };
    if (request.figures) {
        bool stopped = false;
        int single = -1;
        int collected = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const QxModelFigure* figure = list[i];
            if (!isCandidate(figure))
                continue;
            // A candidate already in use ends the search, since the user's own selection then
            // decides. Selected figures of other types are not candidates and do not stop it.
            if (figure->isSelected() || (request.parts && figure->arePartsSelected())) {
                stopped = true;
                break;
            }
            ++collected;
            single = static_cast<int>(i);
        }
        // The count alone is not enough: with candidate 0 unselected and candidate 2 selected,
        // collected is 1 when the loop stops. Two free candidates give 2, and nothing is picked.
        if (!stopped && collected == 1) {
            auto record = std::make_unique<QxSelectionUndoRecord>(&document);
            record->setName(u"図形の選択");
            record->setFigures({static_cast<std::uint32_t>(single)}, true);
            document.addUndoRecord(record.release());
            if (QxViewManagerServices* views = document.viewManager())
                views->redraw(false);
            out.push_back(single);
            return true;
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (!figure || !figure->isVisible())
            continue;
        const int type = figure->getType();
        const bool asFigure = request.figures && figure->isSelected() &&
                              (request.anyType || containsType(request.figureTypes, type));
        // The whole figure takes precedence, so an index is added once even when its parts are
        // selected too. A selected figure whose type is not in figureTypes can still qualify
        // through its parts.
        const bool asParts = !asFigure && request.parts && figure->arePartsSelected() &&
                             (request.anyType || containsType(request.partTypes, type));
        if (asFigure || asParts)
            out.push_back(static_cast<int>(i));
    }
    return !out.empty();
}
