#include "operations/QxCopyAlongPathHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxOperationCommands.h"

#include <cstdlib>

namespace {

constexpr int copyAlongPathCommandId = 33137;

bool isPathFigure(const QxModelFigure* figure) {
    return figure != nullptr &&
           (figure->getType() == kFigureLineSegment || figure->getType() == kFigurePolyline);
}

} // namespace

QxCopyAlongPathHandler::QxCopyAlongPathHandler(QxViewManagerServices& views,
                                               std::vector<int> figureIndices)
    : views_(views), document_(*views.document()), figureIndices_(std::move(figureIndices)) {
    for (QxModelFigure* figure : document_.getFigureList()) {
        const bool selected = figure != nullptr && figure->isSelected();
        previousSelection_.push_back(selected);
        if (selected)
            figure->select(false);
    }
    form_.copy = [this](const QxCopyAlongPathSettings& settings) {
        return copyAlongPaths(document_, figureIndices_, settings);
    };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    updateOkButton();
    window_ = openOptionWindow(form_);
    views_.redraw(false);
}

QxCopyAlongPathHandler::~QxCopyAlongPathHandler() {
    removeBand();
    window_.reset();
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (std::size_t i = 0; i < previousSelection_.size() && i < list.size(); ++i)
        if (list[i] != nullptr)
            list[i]->select(previousSelection_[i]);
    views_.redraw(false);
}

void QxCopyAlongPathHandler::updateOkButton() {
    bool enabled = false;
    for (const QxModelFigure* figure : document_.getFigureList())
        if (isPathFigure(figure) && figure->isSelected())
            enabled = true;
    form_.okEnabled = enabled;
    if (window_)
        window_->showFormValues();
}

void QxCopyAlongPathHandler::removeBand() {
    if (band_ != nullptr && bandView_ != nullptr)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
    bandView_ = nullptr;
}

void QxCopyAlongPathHandler::press(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    pressPoint_ = point;
    dragging_ = true;
    view.captureMouse();
}

void QxCopyAlongPathHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxCopyAlongPathHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxCopyAlongPathHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, !view.isCtrlDown());
}

void QxCopyAlongPathHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, false);
}

void QxCopyAlongPathHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    removeBand();
    bandView_ = &view;
    band_ = view.addRubberBandRect(pressPoint_.x, pressPoint_.y, point.x, point.y);
}

void QxCopyAlongPathHandler::onCaptureLost(QxInteractionView&) {
    if (!dragging_)
        return;
    dragging_ = false;
    removeBand();
}

void QxCopyAlongPathHandler::pick(QxMousePoint& point, QxInteractionView& view, bool selecting) {
    if (!dragging_)
        return;
    removeBand();
    dragging_ = false;
    view.releaseMouseCapture();

    std::vector<std::int32_t> names;
    const int dx = std::abs(point.x - pressPoint_.x);
    const int dy = std::abs(point.y - pressPoint_.y);
    if (dx >= 2 || dy >= 2) {
        view.pickFigures(names, dx, dy, false, (point.x + pressPoint_.x) / 2,
                         (point.y + pressPoint_.y) / 2);
    } else {
        view.pickFigures(names, 5, 5, true, point.x, point.y);
        if (names.size() > 1)
            names.erase(names.begin() + 1, names.end());
    }
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    bool changed = false;
    if (selecting && !view.isShiftDown()) {
        for (QxModelFigure* figure : list) {
            if (figure != nullptr && figure->isSelected()) {
                figure->select(false);
                changed = true;
            }
        }
    }
    for (const std::int32_t name : names) {
        if (name < 0 || static_cast<std::size_t>(name) >= list.size())
            continue;
        QxModelFigure* figure = list[static_cast<std::size_t>(name)];
        if (figure == nullptr)
            continue;
        if (selecting) {
            if (isPathFigure(figure) && !figure->isSelected()) {
                figure->select(true);
                changed = true;
            }
        } else if (figure->isSelected()) {
            figure->select(false);
            changed = true;
        }
    }
    if (changed)
        views_.redraw(false);
    updateOkButton();
}

void QxCopyAlongPathHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：複製の経路を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startCopyAlongPath(CMy3DViewDoc& document, QxViewManagerServices& views) {
    runOperationCommand(document, views, copyAlongPathCommandId);
}
