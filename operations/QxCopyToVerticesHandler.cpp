#include "operations/QxCopyToVerticesHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "interaction/Qx3DCursorState.h"
#include "operations/QxOperationCommands.h"

#include <algorithm>
#include <cstdlib>

QxCopyToVerticesHandler::QxCopyToVerticesHandler(QxViewManagerServices& views,
                                                 std::vector<int> sources)
    : views_(views), document_(*views.document()), sources_(std::move(sources)) {
    for (QxModelFigure* figure : document_.getFigureList()) {
        const bool selected = figure != nullptr && figure->isSelected();
        savedSelection_.push_back(selected);
        if (selected)
            figure->select(false);
    }
    form_.cursorZAxis = [&views, this] {
        const Qx3DCursorState cursor = Qx3DCursorState::read(views);
        const Qx3DTMatrix r = cursor.rotation();
        return document_.worldToUcsVector(Qx3DPoint(r(0, 2), r(1, 2), r(2, 2)));
    };
    form_.copy = [this](const Qx3DPoint& direction, QxVertexCopyBase base) {
        return commit(direction, base);
    };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    updateOkButton();
    views_.redraw(false);
}

QxCopyToVerticesHandler::~QxCopyToVerticesHandler() {
    form_.copy = nullptr;
    form_.endOperation = nullptr;
    form_.cursorZAxis = nullptr;
    removeBand();
    form_.windowClosing();
    window_.reset();
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (std::size_t i = 0; i < savedSelection_.size() && i < list.size(); ++i)
        if (list[i] != nullptr)
            list[i]->select(savedSelection_[i]);
    views_.redraw(false);
}

bool QxCopyToVerticesHandler::commit(const Qx3DPoint& direction, QxVertexCopyBase base) {
    const bool done = copyToVertices(document_, sources_, direction, base);
    if (done)
        views_.redraw(false);
    return done;
}

void QxCopyToVerticesHandler::updateOkButton() {
    bool any = false;
    for (const QxModelFigure* figure : document_.getFigureList())
        any = any || (figure != nullptr && figure->isSelected());
    form_.okEnabled = any;
    if (window_)
        window_->showFormValues();
}

void QxCopyToVerticesHandler::removeBand() {
    if (band_ != nullptr && bandView_ != nullptr)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
    bandView_ = nullptr;
}

void QxCopyToVerticesHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    buttonDown_ = true;
    view.captureMouse();
}

void QxCopyToVerticesHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    onLButtonDown(point, view);
}

void QxCopyToVerticesHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, !view.isCtrlDown());
}

void QxCopyToVerticesHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, false);
}

void QxCopyToVerticesHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!buttonDown_)
        return;
    removeBand();
    bandView_ = &view;
    band_ = view.addRubberBandRect(pressPoint_.x, pressPoint_.y, point.x, point.y);
}

void QxCopyToVerticesHandler::onCaptureLost(QxInteractionView&) {
    removeBand();
    buttonDown_ = false;
}

void QxCopyToVerticesHandler::pick(QxMousePoint& point, QxInteractionView& view, bool selecting) {
    if (!buttonDown_)
        return;
    // Releasing the capture reports it lost, which drops the band.
    view.releaseMouseCapture();
    removeBand();
    buttonDown_ = false;

    std::vector<std::int32_t> names;
    const int dx = std::abs(pressPoint_.x - point.x);
    const int dy = std::abs(pressPoint_.y - point.y);
    if (dx >= 2 && dy >= 2) {
        view.pickFigures(names, dx, dy, false, (pressPoint_.x + point.x) / 2,
                         (pressPoint_.y + point.y) / 2);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    } else {
        view.pickFigures(names, 5, 5, true, point.x, point.y);
        if (names.size() > 1)
            names.erase(names.begin() + 1, names.end());
    }
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    std::vector<QxModelFigure*> picked;
    for (const std::int32_t name : names)
        if (name >= 0 && static_cast<std::size_t>(name) < list.size() &&
            list[static_cast<std::size_t>(name)] != nullptr)
            picked.push_back(list[static_cast<std::size_t>(name)]);
    if (!picked.empty()) {
        if (selecting && !view.isShiftDown())
            for (QxModelFigure* figure : list)
                if (figure != nullptr && figure->isSelected())
                    figure->select(false);
        for (QxModelFigure* figure : picked)
            figure->select(selecting);
        views_.redraw(false);
    }
    updateOkButton();
}

void QxCopyToVerticesHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：複製先の頂点を持つ図形を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startCopyToVertices(QxViewManagerServices& views) {
    if (CMy3DViewDoc* document = views.document())
        runOperationCommand(*document, views, QxCopyToVerticesHandler::commandId);
}
