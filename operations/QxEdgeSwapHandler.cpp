/*
 * Turns a left click on an inner mesh edge into one undoable diagonal swap. A click reads the
 * form, builds temporary drawers, picks among them, tries the swap on the picked edge and removes
 * the drawers again. The constructor sets an undo floor and disables the history; the first
 * successful swap enables it, and the destructor lifts the floor.
 */
#include "operations/QxEdgeSwapHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "interaction/QxInteractionView.h"
#include "mesh/QxMeshEdgeSwap.h"
#include "operations/QxOperationFigureRules.h"
#include "operations/QxOperationStart.h"

QxEdgeSwapHandler::QxEdgeSwapHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()) {
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
}

QxEdgeSwapHandler::~QxEdgeSwapHandler() {
    window_.reset();
    form_.windowClosed();
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
    if (!edgeDrawers_.empty())
        hideEdges();
}

// Appends to the list, so a second call adds figures instead of replacing the earlier ones.
void QxEdgeSwapHandler::setFigures(const std::vector<int>& figureIndices) {
    figures_.insert(figures_.end(), figureIndices.begin(), figureIndices.end());
}

void QxEdgeSwapHandler::showEdges() {
    for (QxTriangleMeshFigure* meshFigure : triangleMeshesAt(document_, figures_)) {
        const QxTriangleMesh* mesh = meshFigure->getMesh();
        if (mesh == nullptr)
            continue;
        const auto& edges = mesh->getEdges();
        // Empty edge slots and edges without a second face are skipped. Drawers are numbered
        // across all meshes: if the first mesh yields 5, the second mesh starts at 5, while each
        // drawer keeps the edge's own index in its mesh.
        for (std::size_t e = 0; e < edges.size(); ++e)
            if (edges[e] && edges[e]->faceB != nullptr)
                edgeDrawers_.push_back(std::make_unique<QxMeshEdgeDrawer>(
                    static_cast<int>(edgeDrawers_.size()), meshFigure, static_cast<int>(e)));
    }
    for (const auto& drawer : edgeDrawers_)
        views_.addTemporaryDrawer(drawer.get());
}

void QxEdgeSwapHandler::hideEdges() {
    views_.clearTemporaryDrawers();
    edgeDrawers_.clear();
}

void QxEdgeSwapHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    bool swapped = false;
    {
        QxDrawingLock lock(&views_);
        form_.readControls();
        showEdges();
        std::vector<std::int32_t> names;
        // The frames are stopped by the lock: the pick runs at once, and the
        // view is only asked to repaint afterwards.
        const bool hit = view.pickFigureParts(names, 5, 5, true, point.x, point.y);
        // The picked name is used as an index into edgeDrawers_, so a negative or too large one
        // counts as a miss.
        if (!hit || names.empty() || names.front() < 0 ||
            static_cast<std::size_t>(names.front()) >= edgeDrawers_.size()) {
            hideEdges();
            return;
        }
        const QxMeshEdgeDrawer& drawer = *edgeDrawers_[static_cast<std::size_t>(names.front())];
        QxTriangleMeshFigure* figure = drawer.figure();
        auto compound = std::make_unique<QxTriangleMeshEditUndoRecord>(figure);
        // The swap writes into this record, so it must exist beforehand. If the swap is refused,
        // both records are freed here and the history stays untouched.
        auto swap = std::make_unique<QxTriangleEdgeSwapUndoRecord>(figure, &document_);
        if (swapTriangleEdge(*swap, drawer.edgeIndex(), form_.keepTexture)) {
            compound->addRecord(swap.release());
            compound->name = u"辺の交換";
            document_.addUndoRecord(compound.release());
            document_.undoHistory().enableUndoHistory(true);
            swapped = true;
        }
        // The drawer reference above dies with this call, so it comes after its last use.
        hideEdges();
    }
    if (swapped)
        views_.redraw(false);
}

void QxEdgeSwapHandler::getHelpText(std::u16string& text) {
    text = u"左ボタンで辺を指定し、三角形メッシュの辺の位置を交差する位置と交換します。";
}

bool startEdgeSwap(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startPreparedOperation<QxEdgeSwapHandler>(
        views, [figureIndices](QxEdgeSwapHandler& handler) { handler.setFigures(figureIndices); });
}
