/*
 * Collects curves for a lofted surface in two stages: pick sets one pending candidate, and
 * confirmCandidate moves it to the end of the confirmed list, whose order is the order the surface
 * follows. The form's callbacks lead back into this handler, so buttons and mouse change the same
 * state, and showForm pushes the result to the window. Selection changes happen under a drawing
 * lock whose scope closes before the views are redrawn. A successful finish resets the
 * interaction, which destroys the handler, and its destructor restores the earlier selection.
 */
#include "operations/QxLoftHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "interaction/QxInteractionView.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxLoft.h"
#include "operations/QxOperationStart.h"

#include <cstdint>
#include <cstdlib>

// The callbacks and the window place are set before openOptionWindow, so the form is complete when
// its window opens.
QxLoftHandler::QxLoftHandler(QxViewManagerServices& views, std::vector<int> curveIndices)
    : views_(views), document_(*views.document()) {
    form_.finish = [this](std::u16string& message) { return finish(message); };
    form_.next = [this] { confirmCandidate(); };
    form_.previous = [this] { stepBack(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);

    // Indices that are out of range, empty or not curves are dropped here, which is what lets the
    // centroid loop below index and cast without checks.
    for (const int index : curveIndices)
        if (isCurve(index))
            confirmed_.push_back(index);
    // Two curves keep the order they came in; from three on they are chained by centroid.
    if (confirmed_.size() >= 3) {
        const std::vector<QxModelFigure*>& list = document_.getFigureList();
        std::vector<Qx3DPoint> centroids;
        for (const int index : confirmed_)
            centroids.push_back(loftCentroid(
                *static_cast<QxNurbsCurveFigure*>(list[static_cast<std::size_t>(index)])->getCurve()));
        // The result holds positions in confirmed_, not figure indices. With confirmed_ {4, 7, 9}
        // and an order of {1, 0, 2}, the list becomes {7, 4, 9}.
        const std::vector<int> order = loftChainOrder(centroids, form_.closed);
        std::vector<int> ordered;
        for (const int k : order)
            ordered.push_back(confirmed_[static_cast<std::size_t>(k)]);
        confirmed_ = std::move(ordered);
    }
    {
        QxDrawingLock lock(&views_);
        const std::vector<QxModelFigure*>& list = document_.getFigureList();
        // Figures of every type are deselected and remembered, not just curves, so that during the
        // operation the highlight can stand for the candidate alone.
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k] != nullptr && list[k]->isSelected()) {
                earlierSelection_.push_back(static_cast<int>(k));
                list[k]->select(false);
            }
        }
    }
    form_.count = static_cast<int>(confirmed_.size());
    // A closed surface needs three curves, an open one two.
    form_.finishEnabled = confirmed_.size() >= (form_.closed ? 3u : 2u);
    showForm();
    views_.redraw(false);
}

// The band and the window go first, then the whole selection is cleared, a pending candidate
// included, before the remembered indices are selected again.
QxLoftHandler::~QxLoftHandler() {
    band_.remove();
    window_.reset();
    {
        QxDrawingLock lock(&views_);
        for (QxModelFigure* figure : document_.getFigureList())
            if (figure != nullptr)
                figure->select(false);
        for (const int index : earlierSelection_)
            selectFigure(index, true);
    }
    views_.redraw(false);
}

// The range and null tests come before getType, so any index may be passed, including -1 for no
// candidate.
bool QxLoftHandler::isCurve(int index) const {
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    return index >= 0 && static_cast<std::size_t>(index) < list.size() &&
           list[static_cast<std::size_t>(index)] != nullptr &&
           list[static_cast<std::size_t>(index)]->getType() == kFigureNurbsCurve;
}

void QxLoftHandler::selectFigure(int index, bool on) {
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
        list[static_cast<std::size_t>(index)] != nullptr)
        list[static_cast<std::size_t>(index)]->select(on);
}

void QxLoftHandler::showForm() {
    if (window_)
        window_->showFormValues();
}

void QxLoftHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    dragStart_ = point;
    dragging_ = true;
    // With the mouse captured, the release reaches this view even when the button comes up outside
    // it.
    view.captureMouse();
}

void QxLoftHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    // Cleared before the capture is released, so an onCaptureLost raised by that release finds no
    // drag and returns.
    dragging_ = false;
    band_.remove();
    view.releaseMouseCapture();
    pick(point, view);
}

// The first click of the double click has already made its curve the candidate through pick, so
// only the confirmation is left to do.
void QxLoftHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) { confirmCandidate(); }

void QxLoftHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        band_.showRect(view, dragStart_.x, dragStart_.y, point.x, point.y);
}

// A drag that loses the capture is dropped without a pick; the candidate stays as it was.
void QxLoftHandler::onCaptureLost(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    view.releaseMouseCapture();
    band_.remove();
}

void QxLoftHandler::pick(const QxMousePoint& point, QxInteractionView& view) {
    const int dx = std::abs(point.x - dragStart_.x);
    const int dy = std::abs(point.y - dragStart_.y);
    std::vector<std::int32_t> names;
    int picked = -1;
    // A drag less than two pixels wide or high counts as a click at the release point: from (100,
    // 100) to (140, 101) dy is 1, so it is a click. To (140, 160) it is a 40 by 60 rectangle
    // centred on (120, 130).
    if (dx < 2 || dy < 2) {
        // A click that misses, or whose first hit is not a curve, returns with the old candidate
        // still pending.
        if (!view.pickFigures(names, 5, 5, true, point.x, point.y) || names.empty() ||
            !isCurve(names.front()))
            return;
        picked = names.front();
    } else {
        if (!view.pickFigures(names, dx, dy, false, (dragStart_.x + point.x) / 2,
                              (dragStart_.y + point.y) / 2))
            return;
        for (const std::int32_t name : names) {
            if (isCurve(name)) {
                picked = name;
                break;
            }
        }
    }

    bool deselected = false;
    // Picking the current candidate again skips this step, so it is not switched off and on.
    if (candidate_ >= 0 && picked >= 0 && picked != candidate_) {
        QxDrawingLock lock(&views_);
        selectFigure(candidate_, false);
        deselected = true;
    }
    candidate_ = picked;
    form_.nextEnabled = true;
    // The limits are one lower than in the constructor because the candidate counts too: two
    // confirmed curves and a candidate make the three a closed surface needs.
    if (confirmed_.size() >= (form_.closed ? 2u : 1u))
        form_.finishEnabled = true;
    form_.count = static_cast<int>(confirmed_.size()) + 1;
    showForm();
    if (deselected) {
        {
            QxDrawingLock lock(&views_);
            selectFigure(candidate_, true);
        }
        // Two figures changed their look here, so everything is redrawn; the other branch redraws
        // just the candidate's drawer.
        views_.redraw(false);
    } else if (candidate_ >= 0) {
        QxModelFigure* figure = document_.getFigureList()[static_cast<std::size_t>(candidate_)];
        {
            QxDrawingLock lock(&views_);
            figure->select(true);
        }
        views_.redrawFigures({figure->getDrawer()});
        views_.waitForDrawingFrames();
    }
}

void QxLoftHandler::confirmCandidate() {
    if (candidate_ < 0)
        return;
    confirmed_.push_back(candidate_);
    form_.nextEnabled = false;
    form_.previousEnabled = true;
    form_.count = static_cast<int>(confirmed_.size());
    {
        QxDrawingLock lock(&views_);
        // Deselect while candidate_ still holds the index; after the reset to -1 selectFigure
        // would do nothing.
        selectFigure(candidate_, false);
    }
    candidate_ = -1;
    showForm();
    views_.redraw(false);
}

void QxLoftHandler::stepBack() {
    if (confirmed_.empty())
        return;
    form_.nextEnabled = true;
    {
        QxDrawingLock lock(&views_);
        // A pending candidate is discarded, not put back in the list. With confirmed {4, 7} and
        // candidate 9, stepping back leaves confirmed {4} and candidate 7.
        if (candidate_ >= 0)
            selectFigure(candidate_, false);
        candidate_ = confirmed_.back();
        confirmed_.pop_back();
        selectFigure(candidate_, true);
    }
    if (confirmed_.empty()) {
        form_.finishEnabled = false;
        form_.previousEnabled = false;
    }
    form_.count = static_cast<int>(confirmed_.size());
    showForm();
    views_.redraw(false);
}

bool QxLoftHandler::loftCurves() {
    // Works on a copy, so a failed loft leaves the confirmed list and the candidate untouched for
    // another try.
    std::vector<int> curves = confirmed_;
    if (candidate_ >= 0)
        curves.push_back(candidate_);
    // The leading :: selects the free function that builds the surface; without it the name would
    // mean this method.
    if (curves.size() < 2 || !::loftCurves(document_, curves, form_.closed))
        return false;
    views_.redraw(false);
    return true;
}

bool QxLoftHandler::finish(std::u16string& message) {
    const std::size_t confirmed = confirmed_.size();
    // Refuses a closed surface with fewer than three curves, counting the candidate. A candidate
    // with nothing confirmed passes this test and is refused by loftCurves, which needs two.
    if (form_.closed &&
        ((candidate_ < 0 && confirmed <= 2) || (candidate_ >= 0 && confirmed == 1))) {
        message = u"閉じた曲面の場合は、二本以上の曲線を選択してください。";
        return false;
    }
    if (!loftCurves()) {
        message = u"曲面の元となる一連の曲線を指定して下さい。";
        return false;
    }
    // Deletes this handler.
    views_.resetToDefaultInteraction();
    return true;
}

void QxLoftHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：つながる曲線を順に指定します。左ダブルクリック：次の曲線選択に移"
           u"ります。";
}

bool startLoft(QxViewManagerServices& views, const std::vector<int>& curveIndices) {
    return startOperationOnFigures<QxLoftHandler>(views, curveIndices);
}
