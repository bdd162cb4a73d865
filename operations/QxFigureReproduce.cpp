/*
 * Turns the figure pointers into list indices, then builds the copies and hands them over as one
 * undo step. The cheap refusals (no figure left, count 0, result too large) come first, before the
 * drawing lock is taken and a record exists. The work itself is a callback run by commitCopies: it
 * fills the compound record and the list of new figures, one copy set per copy number.
 */
#include "operations/QxFigureReproduce.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxCopyOutput.h"
#include "operations/QxFigureCopies.h"

#include <algorithm>
#include <memory>

bool reproduceFigures(CMy3DViewDoc& document, const std::vector<QxModelFigure*>& figures,
                      const QxFigureReproduceValues& values, const Qx3DPoint& centre) {
    // The figures are looked up in the list: one removed since the start
    // (by an undo, say) is not touched.
    std::vector<int> indices;
    {
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        for (QxModelFigure* figure : figures) {
            const auto found = std::find(list.begin(), list.end(), figure);
            if (figure != nullptr && found != list.end())
                indices.push_back(static_cast<int>(found - list.begin()));
        }
    }
    // A count of 0 would otherwise reach commitCopies with an empty record.
    if (indices.empty() || values.count == 0)
        return false;
    if (!copyOutputFits(document, indices, values.count)) {
        showCopyProblem(document, copyOutputLimitMessage());
        return false;
    }

    QxDrawingLock lock(document.viewManager());
    document.invalidateMetaSurface();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = figureReproduceUndoName;
    const Qx3DTMatrix& ucsToWorld = document.getUcsToWorldMatrix();
    const Qx3DTMatrix& worldToUcs = document.getWorldToUcsMatrix();

    return commitCopies(
        document, std::move(compound),
        [&](QxCompoundUndoRecord& record, std::vector<std::unique_ptr<QxModelFigure>>& made) {
            // The callback's result: true once at least one copy set has copied joints.
            bool jointsCopied = false;
            // The 64-bit counter lets `copy <= values.count` end even for the largest 32-bit
            // count.
            for (std::uint64_t copy = 1; copy <= values.count; ++copy) {
                const QxReproduceCopyPlacement placement =
                    figureReproducePlacement(values, copy, centre, ucsToWorld, worldToUcs);
                // The sources are the same indices in every pass, so the placement has to hold the
                // whole transformation of copy number `copy`, not a step from the copy before.
                QxCopySet set =
                    makeCopySet(document, indices, placement.matrix, record, placement.mirrored);
                jointsCopied = jointsCopied || set.jointsCopied;
                // Ownership passes to `made`; the new figures start unselected.
                for (std::unique_ptr<QxModelFigure>& figure : set.figures) {
                    figure->select(false);
                    made.push_back(std::move(figure));
                }
            }
            return jointsCopied;
        });
}
