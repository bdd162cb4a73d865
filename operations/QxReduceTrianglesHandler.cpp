/*
 * Runs the triangle reduction as an interaction that previews its result on the live mesh. The
 * start function computes the collapse sequence, registers the mesh with its undo records and then
 * opens the window; the form's callbacks and mouse drags move the mesh between reduction levels.
 * The outcome is settled in the destructor, which either swaps in a compact reduced mesh with one
 * history entry or restores the original state, depending on the form's commit flag.
 */
#include "operations/QxReduceTrianglesHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleReductionData.h"
#include "interaction/QxInteractionView.h"
#include "mesh/QxTriangleReduction.h"

#include <algorithm>

QxReduceTrianglesHandler::QxReduceTrianglesHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()) {
    // Both callbacks live in form_, a member of this handler, so the captured `this` stays valid
    // as long as they can be called through it.
    form_.applyCollapses = [this](int n) {
        applyCollapses(n);
        views_.redraw(false);
    };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
}

// Every way of ending the operation comes through here. Since start sets the commit flag to true
// and only cancelling clears it, replacing the handler from elsewhere keeps the reduction. The
// window is released in the body, while the form it was opened on still exists.
QxReduceTrianglesHandler::~QxReduceTrianglesHandler() {
    if (form_.commit) {
        const int n = form_.collapsesForCount();
        commitReduction(n);
    } else {
        revert();
    }
    views_.redraw(false);
    reductions_.clear();
    window_.reset();
}

void QxReduceTrianglesHandler::addMesh(QxTriangleMeshFigure* figure,
                                       std::unique_ptr<QxTriangleReductionData> data) {
    if (figure == nullptr || figure->getMesh() == nullptr || !data)
        return;
    // The records must be made before the block below clears texture coordinates, shading and
    // normals, since undo has to bring those back.
    auto backup = std::make_unique<QxTriangleMeshEditUndoRecord>(figure);
    backup->addRecord(new QxTriangleMeshTextureUndoRecord(figure));
    backup->addRecord(new QxTriangleMeshAttributeUndoRecord(figure));
    {
        QxDrawingLock lock(&views_);
        figure->clearTextureCoords();
        figure->setDerivedCache(nullptr);
        figure->smoothShading = false;
        figure->freeNormals();
        figure->markChanged();
    }
    // The four vectors run in parallel: index k means the same mesh in each of them, so they must
    // grow together.
    backups_.push_back(std::move(backup));
    figures_.push_back(figure);
    meshes_.push_back(figure->getMesh());
    reductions_.push_back(std::move(data));
}

void QxReduceTrianglesHandler::createDialog(int candidates) {
    int collapses = 0;
    if (!reductions_.empty()) {
        collapses = reductions_.front()->getStepCount();
        // Takes the smallest step count, so that one collapse number can be reached on all meshes:
        // 40 and 25 steps give a limit of 25.
        for (const auto& data : reductions_)
            collapses = std::min(collapses, static_cast<int>(data->getStepCount()));
    }
    form_.start(candidates, collapses);
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

int QxReduceTrianglesHandler::collapsesInForce() const {
    return reductions_.empty() ? 0 : static_cast<int>(reductions_.front()->level);
}

// Moves each mesh to level n, limited to its own number of steps. Geometry is refreshed only if
// setLevel reports a change, but the figure is marked changed either way. It takes no lock itself;
// its callers hold one.
void QxReduceTrianglesHandler::setLevels(int n) {
    for (std::size_t k = 0; k < reductions_.size(); ++k) {
        const int wanted = std::clamp(n, 0, static_cast<int>(reductions_[k]->getStepCount()));
        if (reductions_[k]->setLevel(wanted, *meshes_[k]))
            figures_[k]->refreshAfterGeometryChange();
        figures_[k]->markChanged();
    }
}

void QxReduceTrianglesHandler::applyCollapses(int n) {
    views_.waitForDrawingThreads();
    QxDrawingLock lock(&views_);
    setLevels(n);
}

// Makes the reduction permanent. Without figures it returns early, leaving the document unmodified
// and the history untouched.
void QxReduceTrianglesHandler::commitReduction(int n) {
    if (figures_.empty())
        return;
    views_.waitForDrawingThreads();
    QxDrawingLock lock(&views_);
    setLevels(n);
    document_.setModified();
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = u"三角形数の削減";
    for (std::size_t k = 0; k < figures_.size(); ++k) {
        QxTriangleMeshFigure* figure = figures_[k];
        auto reduced = std::make_unique<QxTriangleMeshShape>();
        // The order matters from here: the compact copy is built while the live mesh is at level
        // n, and only then does the live mesh go back to level 0 and lose its reduction tags,
        // ready for the shape backup.
        buildReducedMesh(*meshes_[k], *reduced);
        reduced->buildTopology();
        reductions_[k]->setLevel(0, *meshes_[k]);
        deleteReductionVertexTags(*meshes_[k]);
        // The backup copies the unreduced shape.
        backups_[k]->addRecord(new QxShapeBackupRecord(figure));
        figure->setShape(reduced.release());
        // setShape has replaced the shape this pointer belonged to, so it must not be used again.
        meshes_[k] = nullptr;
        figure->smoothShading = false;
        figure->freeNormals();
        figure->setDerivedCache(nullptr);
        figure->partSelection.clear();
        figure->markChanged();
        // The backup already holds the texture and attribute records and now the shape as well;
        // nesting it in the compound record makes the whole reduction a single undo step.
        record->addRecord(backups_[k].release());
    }
    backups_.clear();
    document_.addUndoRecord(record.release());
}

void QxReduceTrianglesHandler::revert() {
    QxDrawingLock lock(&views_);
    // The mesh returns to full detail before the backups are undone, because they were recorded in
    // that state.
    setLevels(0);
    for (QxTriangleMesh* mesh : meshes_)
        if (mesh != nullptr)
            deleteReductionVertexTags(*mesh);
    for (auto& backup : backups_)
        backup->undo();
    backups_.clear();
    for (QxTriangleMeshFigure* figure : figures_)
        figure->markChanged();
    document_.setModified();
}

void QxReduceTrianglesHandler::press(const QxMousePoint& point, QxInteractionView& view) {
    // Both mouse buttons share one drag. A second button pressed meanwhile is ignored, which keeps
    // the starting point and count; releasing either button ends the drag.
    if (dragging_)
        return;
    dragging_ = true;
    pressPoint_ = point;
    countAtDragStart_ = form_.triangleCount;
    view.updateViewCursor();
    view.captureMouse();
}

void QxReduceTrianglesHandler::release(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    view.releaseMouseCapture();
    view.updateViewCursor();
}

void QxReduceTrianglesHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxReduceTrianglesHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    release(view);
}

void QxReduceTrianglesHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxReduceTrianglesHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    release(view);
}

void QxReduceTrianglesHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // The size test also guards the divisions below.
    if (!dragging_ || view.clientWidth() <= 0 || view.clientHeight() <= 0)
        return;
    const float dy = static_cast<float>(pressPoint_.y - point.y);
    const float dx = static_cast<float>(point.x - pressPoint_.x);
    // Up and right both count as positive and are added. In a view 800 wide and 400 high, moving
    // 100 up and 200 right gives 0.25 + 0.25 = 0.5.
    const float r =
        dy / static_cast<float>(view.clientHeight()) + dx / static_cast<float>(view.clientWidth());
    form_.dragBy(r, countAtDragStart_);
    // dragBy changes only the form's values, so the window is told to show them.
    if (window_)
        window_->showFormValues();
}

// Ends the operation with the commit flag as it stands. No member may be used after the call.
void QxReduceTrianglesHandler::onAnimationFrameChanging() {
    // Deletes this handler.
    views_.resetToDefaultInteraction();
}

void QxReduceTrianglesHandler::getHelpText(std::u16string& text) {
    text = u"スクロールバーで削減後の三角形数を指定します。";
}

bool startReduceTriangles(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    CMy3DViewDoc* document = views.document();
    if (document == nullptr)
        return false;
    // Takes the first listed index that is in range and refers to a triangle mesh; later ones are
    // not looked at.
    QxTriangleMeshFigure* figure = nullptr;
    for (const int index : figureIndices) {
        const std::vector<QxModelFigure*>& list = document->getFigureList();
        if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
            list[static_cast<std::size_t>(index)] != nullptr &&
            list[static_cast<std::size_t>(index)]->getType() == kFigureTriangleMesh) {
            figure = static_cast<QxTriangleMeshFigure*>(list[static_cast<std::size_t>(index)]);
            break;
        }
    }
    if (figure == nullptr || figure->getMesh() == nullptr)
        return false;
    QxViewManagerServices* manager = &views;
    return views.startInteraction(
        QxReduceTrianglesHandler::mode, [manager, figure]() -> std::unique_ptr<QxInteractionHandler> {
            auto handler = std::make_unique<QxReduceTrianglesHandler>(*manager);
            QxTriangleMesh& mesh = *figure->getMesh();
            const int count = mesh.getFaceCount();
            // All faces are candidates unless parts are selected, in which case only those are:
            // 120 selected of 500 gives 120, which the form then uses as its total.
            std::vector<bool> candidates(static_cast<std::size_t>(count), true);
            if (figure->arePartsSelected())
                for (int t = 0; t < count; ++t)
                    candidates[static_cast<std::size_t>(t)] = figure->isPartSelected(t);
            const int candidateCount =
                static_cast<int>(std::count(candidates.begin(), candidates.end(), true));
            auto data = std::make_unique<QxTriangleReductionData>();
            {
                // addMesh takes a QxDrawingLock on the same manager while this one is held, so the
                // lock has to allow nesting.
                QxDrawingLock lock(manager);
                computeTriangleReduction(mesh, *data, candidates);
                handler->addMesh(figure, std::move(data));
            }
            // Must follow addMesh, because the collapse limit is read from the registered
            // reductions and would be 0 without them.
            handler->createDialog(candidateCount);
            manager->redraw(false);
            return handler;
        });
}
