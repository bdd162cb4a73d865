/*
 * Edits the edges of subdivision surfaces by mouse. Vertex markers stay registered with the view
 * manager between clicks, while edge drawers exist just for one right click; a pick returns the
 * number of the marker or drawer it hit. The first left click stores a marker, and the second
 * passes both vertices to addEdge. Both kinds of edit go through changed, which wraps the record
 * as one undo step. The view manager gets raw pointers, so drawers are taken out there before they
 * are destroyed here.
 */
#include "operations/QxFaceDivisionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxOperationFigureRules.h"
#include "operations/QxOperationStart.h"
#include "operations/QxSDivEdgeDrawer.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivVertexMarker.h"

#include <cmath>

// The undo floor keeps the earlier history out of reach, and undo stays off until changed sees the
// first edit. The destructor takes both back.
QxFaceDivisionHandler::QxFaceDivisionHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()) {
    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
}

QxFaceDivisionHandler::~QxFaceDivisionHandler() {
    // The drawers are unregistered before markers_ is cleared, because the manager was given plain
    // pointers to the markers.
    views_.clearHandleDrawers();
    views_.clearTemporaryDrawers();
    band_.remove();
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
    markers_.clear();
    views_.redraw(false);
}

void QxFaceDivisionHandler::setFigures(const std::vector<int>& figureIndices) {
    // Other figure types are dropped here, which makes the static_cast to QxSDivSurfaceFigure in
    // the later loops valid.
    for (QxModelFigure* figure : figuresAt(document_, figureIndices))
        if (figure->getType() == kFigureSDivSurface)
            figures_.push_back(figure);
    createMarkers();
    views_.redraw(false);
}

void QxFaceDivisionHandler::createMarkers() {
    for (QxModelFigure* figure : figures_) {
        auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
        std::vector<std::int32_t> vertices;
        std::vector<Qx3DPoint*> positions;
        surface->getSelectedFaceVertices(vertices, positions);
        for (const std::int32_t v : vertices) {
            // The marker's number is its position in markers_, counted on across all surfaces.
            // onLButtonDown uses a picked number directly as that index.
            markers_.push_back(std::make_unique<QxSDivVertexMarker>(
                static_cast<int>(markers_.size()), surface, v, false));
            views_.addHandleDrawer(markers_.back().get());
        }
    }
}

// Undo and redo can change the vertices, so the markers are made anew. A chosen first vertex is
// dropped with them, because its index would refer to the old list.
void QxFaceDivisionHandler::rebuildVertexMarkers() {
    views_.clearHandleDrawers();
    markers_.clear();
    firstChosen_ = false;
    firstMarker_ = -1;
    band_.remove();
    createMarkers();
}

void QxFaceDivisionHandler::changed(QxUndoRecord* record) {
    // The history must be on before the first record is added; the flag makes this happen once.
    if (firstEditPending_) {
        document_.undoHistory().enableUndoHistory(true);
        firstEditPending_ = false;
    }
    auto* step = new QxCompoundUndoRecord();
    step->name = u"面の分割";
    step->addRecord(record);
    document_.addUndoRecord(step);
    document_.setModified();
}

void QxFaceDivisionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    std::vector<std::int32_t> hits;
    {
        // The pick runs with the frames stopped; it never waits for one.
        QxDrawingLock lock(&views_);
        view.pickControlPoints(hits, 10, 10, point.x, point.y);
    }
    int hit = -1;
    // An empty pick or a number outside markers_ counts as no hit.
    if (!hits.empty() && hits.front() >= 0 &&
        static_cast<std::size_t>(hits.front()) < markers_.size())
        hit = hits.front();
    if (!firstChosen_) {
        band_.remove();
        if (hit < 0)
            return;
        firstMarker_ = hit;
        firstChosen_ = true;
        markers_[static_cast<std::size_t>(hit)]->setSelected(true);
        views_.redrawFigures({markers_[static_cast<std::size_t>(hit)].get()});
        return;
    }
    QxSDivVertexMarker& first = *markers_[static_cast<std::size_t>(firstMarker_)];
    const bool sameFigure =
        hit >= 0 && markers_[static_cast<std::size_t>(hit)]->getFigure() == first.getFigure();
    // The first vertex is released whatever was hit, so a miss or a vertex of another figure
    // cancels the choice and the next click starts afresh.
    first.setSelected(false);
    views_.redrawFigures({&first});
    band_.remove();
    firstChosen_ = false;
    if (!sameFigure)
        return;
    bool divided = false;
    {
        QxDrawingLock lock(&views_);
        QxSDivSurfaceFigure* surface = first.getFigure();
        // A null record means that no edge was added, and then no undo step is made.
        if (QxFigureBackupRecord* record = surface->addEdge(
                first.getVertexIndex(), markers_[static_cast<std::size_t>(hit)]->getVertexIndex())) {
            changed(record);
            divided = true;
        }
    }
    if (divided)
        views_.redraw(false);
}

void QxFaceDivisionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    std::vector<std::unique_ptr<QxSDivEdgeDrawer>> edges;
    for (QxModelFigure* figure : figures_) {
        auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
        QxSDivSurfaceMesh* mesh = surface->controlMesh();
        if (mesh == nullptr)
            continue;
        std::vector<QxMeshEdge*> records;
        std::vector<std::int32_t> positions;
        std::vector<std::int32_t> starts;
        std::vector<std::int32_t> ends;
        mesh->listEdges(records, positions, starts, ends);
        // Edge numbers run on over all surfaces: if the first has 12 edges, the second starts at
        // 12. A picked number is therefore an index into edges.
        for (std::size_t e = 0; e < positions.size(); ++e)
            edges.push_back(std::make_unique<QxSDivEdgeDrawer>(
                static_cast<int>(edges.size()), surface, positions[e], starts[e], ends[e]));
    }
    for (const auto& drawer : edges)
        views_.addTemporaryDrawer(drawer.get());
    std::vector<std::int32_t> hits;
    {
        // The pick runs with the frames stopped; it never waits for one.
        QxDrawingLock lock(&views_);
        view.pickFigureParts(hits, 5, 5, true, point.x, point.y);
    }
    views_.clearTemporaryDrawers();
    if (hits.empty() || hits.front() < 0 || static_cast<std::size_t>(hits.front()) >= edges.size()) {
        views_.redraw(false);
        return;
    }
    const QxSDivEdgeDrawer& hit = *edges[static_cast<std::size_t>(hits.front())];
    bool removed = false;
    {
        QxDrawingLock lock(&views_);
        bool verticesChanged = false;
        QxFigureBackupRecord* record = hit.figure->removeEdge(hit.edge, verticesChanged);
        // The reference hit points into edges and is invalid from here on.
        edges.clear();
        if (record != nullptr) {
            changed(record);
            removed = true;
            // A pending first vertex is let go at once.
            if (firstChosen_) {
                // This comes before a rebuild, which would destroy the marker that firstMarker_
                // stands for.
                markers_[static_cast<std::size_t>(firstMarker_)]->setSelected(false);
                band_.remove();
                firstChosen_ = false;
            }
            if (verticesChanged)
                rebuildVertexMarkers();
        }
    }
    views_.redraw(!removed);
}

void QxFaceDivisionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!firstChosen_)
        return;
    Qx3DPoint p;
    // The vertex is projected again at each move, so the band starts at its current screen
    // position even after the camera has changed.
    markers_[static_cast<std::size_t>(firstMarker_)]->getPosition(p);
    double x = 0.0;
    double y = 0.0;
    view.camera().worldToScreen(p, x, y);
    band_.showLine(view, static_cast<int>(x), static_cast<int>(y), point.x, point.y);
}

void QxFaceDivisionHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    views_.resetToDefaultInteraction();
}

void QxFaceDivisionHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    views_.resetToDefaultInteraction();
}

void QxFaceDivisionHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：面を分割する頂点を2点指定します。右クリック：削除する辺を指定します。";
}

bool startFaceDivision(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    return startPreparedOperation<QxFaceDivisionHandler>(
        views, [figureIndices](QxFaceDivisionHandler& handler) { handler.setFigures(figureIndices); });
}
