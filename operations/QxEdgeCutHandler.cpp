/*
 * Cuts triangle meshes open along a line drawn in a view. The window's button and executeEdgeCut
 * both go through runCut, and cutAlongLine turns the line into segments, cuts the meshes and
 * gathers their records into one undo step.
 */
#include "operations/QxEdgeCutHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshEdgeCut.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxOperationFigureRules.h"
#include "operations/QxOperationStart.h"

#include <memory>

// The base receives form_ before that member is built, so it may only keep the reference. The
// callback and the window wait for the body, when form_ exists.
QxEdgeCutHandler::QxEdgeCutHandler(QxViewManagerServices& views)
    : QxCutLineHandler(views, form_) {
    form_.cut = [this] { runCut(views_.getMainInteractionView()); };
    openWindow(form_);
}

// The window is closed while form_, which it shows, is still alive.
QxEdgeCutHandler::~QxEdgeCutHandler() { closeWindow(); }

void QxEdgeCutHandler::getHelpText(std::u16string& text) {
    text = u"左ボタンで切断線を指定し、三角形メッシュの辺に切れ目を入れます。右クリック：直前の点を"
           u"解除します。";
}

void QxEdgeCutHandler::executeEdgeCut(QxInteractionView& view) { runCut(&view); }

void QxEdgeCutHandler::cutAlongLine(QxInteractionView& view) {
    const std::vector<Qx3DPoint> points = line_.rays(form_.options.closeLine);
    std::vector<Qx3DSegment> rays;
    // The points come in pairs, one segment each: points 0 and 1, then 2 and 3. A leftover single
    // point is ignored.
    for (std::size_t k = 0; k + 1 < points.size(); k += 2)
        rays.emplace_back(points[k], points[k + 1]);
    Qx3DTMatrix worldToScreen;
    view.camera().getWorldToScreenMatrix(worldToScreen);
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = std::u16string(u"辺の切断");
    {
        QxDrawingLock lock(&views_);
        for (QxTriangleMeshFigure* figure : triangleMeshesAt(document_, figures_)) {
            std::unique_ptr<QxTriangleMeshEditUndoRecord> cut = cutMeshEdgesByViewLines(
                *figure, rays, form_.options.frontSideOnly, worldToScreen);
            if (cut)
                record->addRecord(cut.release());
        }
    }
    // When no mesh was cut, the empty record is freed on return and the document stays unmodified.
    if (record->getRecordCount() > 0) {
        document_.addUndoRecord(record.release());
        document_.setModified();
        document_.setSceneChanged();
    }
    views_.redraw(false);
}

bool startEdgeCut(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startPreparedOperation<QxEdgeCutHandler>(
        views, [figureIndices](QxEdgeCutHandler& handler) { handler.setFigures(figureIndices); });
}
