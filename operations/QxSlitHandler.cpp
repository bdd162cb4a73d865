/*
 * Runs the interactive slit: it offers the inner edges of the listed figures, tracks which are
 * picked and cuts the figures along them. startSlit creates the handler and lets it start only
 * when collectEdges finds an edge. Mouse events go to the pick list, and a release that reports
 * true makes updateSlitButton decide again whether a cut is possible. cutSlits opens the figures,
 * records one undo step and collects the edges anew. Undo and redo come back through recollect,
 * which also uses up the lists left by setRestoreLists.
 */
#include "operations/QxSlitHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxOperationStart.h"
#include "operations/QxSlitCut.h"
#include "operations/QxSlitUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Start value of an inverted box: the maxima begin at the negative and the minima at the positive,
// so the first figure's bounds replace both.
constexpr double slitNoBox = 9999999999.0;

// Vertex numbers belong to the figure's own mesh. A figure without a mesh, or of another type,
// counts as having no border.
bool slitIsBorderVertex(QxModelFigure& figure, int vertex) {
    if (figure.getType() == kFigureTriangleMesh) {
        QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure&>(figure).getMesh();
        return mesh != nullptr && isTriangleMeshBorderVertex(*mesh, vertex);
    }
    if (figure.getType() == kFigureSDivSurface) {
        const QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure&>(figure).controlMesh();
        return mesh != nullptr && mesh->isBoundaryVertex(vertex);
    }
    return false;
}

} // namespace

QxSlitHandler::QxSlitHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()), edges_(views) {
    // The destructor reverses both settings. cutSlits turns the history on earlier, once there is
    // a step to undo.
    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);
    form_.cut = [this] { cutSlits(); };
    // Captures the view manager and not the handler, so the callback itself uses no handler member
    // while the interaction is reset.
    form_.end = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxSlitHandler::~QxSlitHandler() {
    {
        // The inner block ends the lock's lifetime before redraw is called.
        QxDrawingLock lock(&views_);
        edges_.removeBand();
        document_.undoHistory().clearUndoFloor();
        document_.undoHistory().enableUndoHistory(true);
        window_.reset();
        edges_.clear();
        views_.clearOverlayDrawers();
        // firstCollection_ turns false once edges have been found, so a start that found none does
        // not mark the document as modified.
        if (!firstCollection_)
            document_.setModified();
    }
    views_.redraw(false);
}

// Keeps copies that are parallel by position: restoreEdgeIds_[k] holds the ids for
// restoreFigures_[k]. They wait until the next collectEdges applies and empties them.
void QxSlitHandler::setRestoreLists(const std::vector<QxModelFigure*>& figures,
                                    const std::vector<std::vector<int>>& edgeIds) {
    restoreFigures_ = figures;
    restoreEdgeIds_ = edgeIds;
}

// Called at the start, after a cut and after undo or redo, so the figure pointers are looked up
// afresh from the indices. Indices out of range and empty entries are skipped; figures_ can
// therefore be shorter than figureIndices_, and positions in the two need not match.
bool QxSlitHandler::collectEdges(const std::vector<int>& figureIndices) {
    figureIndices_ = figureIndices;
    figures_.clear();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    double boxMax[3] = {-slitNoBox, -slitNoBox, -slitNoBox};
    double boxMin[3] = {slitNoBox, slitNoBox, slitNoBox};
    for (const int index : figureIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            continue;
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure == nullptr)
            continue;
        figures_.push_back(figure);
        double b[6];
        // The three maxima come first and the three minima after them; the loop below relies on
        // that order.
        figure->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int c = 0; c < 3; ++c) {
            boxMax[c] = std::max(boxMax[c], b[c]);
            boxMin[c] = std::min(boxMin[c], b[3 + c]);
        }
    }
    edges_.collect(figures_, QxEdgePickList::Kind::inner);
    // The default gap is one hundredth of the diagonal of the box around all listed figures: a box
    // of 3 by 4 by 12 has the diagonal 13 and gives 0.13. Only the first collection that finds
    // edges sets it, so a gap the user typed survives later cuts and undos.
    if (firstCollection_ && edges_.size() > 0) {
        firstCollection_ = false;
        const double dx = boxMax[0] - boxMin[0];
        const double dy = boxMax[1] - boxMin[1];
        const double dz = boxMax[2] - boxMin[2];
        form_.gap = static_cast<float>(0.01 * std::sqrt(dx * dx + dy * dy + dz * dz));
        if (window_)
            window_->showFormValues();
    }
    if (!restoreFigures_.empty()) {
        for (std::size_t k = 0; k < edges_.size(); ++k) {
            QxEdgePickDrawer& drawer = edges_[k];
            const auto at = std::find(restoreFigures_.begin(), restoreFigures_.end(), drawer.figure);
            if (at == restoreFigures_.end())
                continue;
            const std::vector<int>& ids =
                restoreEdgeIds_[static_cast<std::size_t>(at - restoreFigures_.begin())];
            // Replaces the state for a restored figure, so its edges that are not in the list
            // become unpicked. Edges of other figures keep theirs.
            drawer.selected = std::find(ids.begin(), ids.end(), drawer.edgeId) != ids.end();
        }
        // Emptied after one use, or a later collection would apply these ids to a shape they no
        // longer fit.
        restoreFigures_.clear();
        restoreEdgeIds_.clear();
    }
    updateSlitButton();
    if (edges_.size() == 0) {
        views_.redraw(false);
        return false;
    }
    edges_.show();
    views_.redraw(false);
    return true;
}

// Passes a copy because collectEdges takes a reference and assigns it to figureIndices_.
void QxSlitHandler::recollect() { collectEdges(std::vector<int>(figureIndices_)); }

void QxSlitHandler::updateSlitButton() {
    bool enabled = false;
    std::vector<const QxEdgePickDrawer*> picked;
    for (std::size_t k = 0; k < edges_.size(); ++k)
        if (edges_[k].selected)
            picked.push_back(&edges_[k]);
    // Each picked edge is compared with the later ones only, since sharing a vertex is symmetric.
    // Edges 3-7 and 7-9 of one figure enable the button; edge 3-7 alone does so only if 3 or 7 is
    // a border vertex.
    for (std::size_t i = 0; i < picked.size() && !enabled; ++i) {
        const QxEdgePickDrawer& a = *picked[i];
        if (slitIsBorderVertex(*a.figure, a.vertexA) || slitIsBorderVertex(*a.figure, a.vertexB)) {
            enabled = true;
            break;
        }
        for (std::size_t j = i + 1; j < picked.size(); ++j) {
            const QxEdgePickDrawer& b = *picked[j];
            // Vertex numbers repeat between figures, so equal numbers count only within the same
            // figure.
            if (a.figure == b.figure && (a.vertexA == b.vertexA || a.vertexA == b.vertexB ||
                                         a.vertexB == b.vertexA || a.vertexB == b.vertexB)) {
                enabled = true;
                break;
            }
        }
    }
    form_.cutEnabled = enabled;
    if (window_)
        window_->showFormValues();
}

void QxSlitHandler::cutSlits() {
    const std::vector<std::vector<int>> ids = edges_.selectedIds(figures_);
    auto record = std::make_unique<QxSlitUndoRecord>(&views_);
    const double gap = form_.gap;
    std::vector<QxModelFigure*> cutFigures;
    std::vector<std::vector<int>> cutIds;
    {
        QxDrawingLock lock(&views_);
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            if (ids[i].empty())
                continue;
            QxModelFigure* figure = figures_[i];
            // The backup has to be taken before slitFigure changes the shape. If the cut is
            // refused, the unique_ptr discards it and the figure stays out of the undo step.
            auto backup = std::make_unique<QxShapeBackupRecord>(figure);
            if (QxGroupNode* group = figure->getGroup())
                group->clearMemberEntry(figure);
            figure->beginChange();
            const bool cut = slitFigure(*figure, ids[i], gap);
            // Runs before the result is tested, so beginChange is matched after a refused cut too.
            figure->endChange();
            if (!cut)
                continue;
            record->addRecord(backup.release());
            cutFigures.push_back(figure);
            cutIds.push_back(ids[i]);
        }
        document_.setModified();
    }
    // release empties the unique_ptr, so the raw pointer is kept to fill in the two lists, which
    // stay parallel and name only figures that were really cut.
    QxSlitUndoRecord* pushed = record.get();
    document_.addUndoRecord(record.release());
    pushed->savedElements = std::move(cutFigures);
    pushed->savedChains = std::move(cutIds);
    // The collected edges carry ids and vertex numbers from before the cut, so they are dropped
    // and gathered again from the new shapes.
    edges_.clear();
    collectEdges(std::vector<int>(figureIndices_));
    document_.undoHistory().enableUndoHistory(true);
}

void QxSlitHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    edges_.press(point, view);
}

void QxSlitHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    edges_.press(point, view);
}

void QxSlitHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    // Ctrl turns a left release into a right one, which removes edges from the selection.
    if (view.isCtrlDown()) {
        onRButtonUp(point, view);
        return;
    }
    if (edges_.release(point, view, false))
        updateSlitButton();
}

void QxSlitHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (edges_.release(point, view, true))
        updateSlitButton();
}

void QxSlitHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    edges_.drag(point, view);
}

void QxSlitHandler::onCaptureLost(QxInteractionView&) { edges_.cancel(); }

void QxSlitHandler::onAnimationFrameChanging() { views_.resetToDefaultInteraction(); }

void QxSlitHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：辺を指定します。＋Shift：前の選択が解除されません。+Ctrl：選択を解除"
           u"します。 右クリック、ドラッグ：選択を解除します。";
}

bool startSlit(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    // The indices are captured by value, so the callable does not depend on the caller's vector.
    return startOperationIfFound<QxSlitHandler>(
        views, [figureIndices](QxSlitHandler& handler) { return handler.collectEdges(figureIndices); },
        QxSlitHandler::noInnerEdgeMessage);
}
