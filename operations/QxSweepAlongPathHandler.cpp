#include "operations/QxSweepAlongPathHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxPointList.h"
#include "operations/QxOperationCommands.h"

#include <cstdlib>

namespace {

bool sweepPathFigure(const QxModelFigure* figure) {
    if (figure == nullptr)
        return false;
    const int type = figure->getType();
    return type == kFigureLineSegment || type == kFigurePolyline || type == kFigureNurbsCurve ||
           type == kFigureArc;
}

} // namespace

QxSweepAlongPathHandler::QxSweepAlongPathHandler(QxViewManagerServices& views,
                                                 std::vector<int> sectionIndices)
    : views_(views), document_(*views.document()), sectionIndices_(std::move(sectionIndices)) {
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] != nullptr && list[i]->isSelected()) {
            savedSelection_.push_back(static_cast<int>(i));
            list[i]->select(false);
        }
    }
    views_.redraw(false);
    bool closedSection = false;
    for (const int index : sectionIndices_) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            continue;
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure != nullptr && figure->getType() == kFigurePolyline) {
            const QxPointList* points = static_cast<const QxPolylineFigure*>(figure)->getPointList();
            closedSection = closedSection || (points != nullptr && points->isClosed());
        }
    }
    form_.endFacesEnabled = closedSection;
    form_.sweep = [this](const QxSweepSettings&) { return execute(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    updateOkButton();
}

QxSweepAlongPathHandler::~QxSweepAlongPathHandler() {
    form_.sweep = nullptr;
    form_.endOperation = nullptr;
    removeBand();
    form_.windowClosing();
    window_.reset();
    std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (QxModelFigure* figure : list)
        if (figure != nullptr)
            figure->select(false);
    for (const int index : savedSelection_)
        if (static_cast<std::size_t>(index) < list.size() &&
            list[static_cast<std::size_t>(index)] != nullptr)
            list[static_cast<std::size_t>(index)]->select(true);
    views_.redraw(false);
}

bool QxSweepAlongPathHandler::execute() {
    const bool done = sweepAlongPaths(document_, sectionIndices_, form_.values);
    if (done)
        views_.redraw(false);
    return done;
}

void QxSweepAlongPathHandler::updateOkButton() {
    bool enabled = false;
    for (const QxModelFigure* figure : document_.getFigureList())
        enabled = enabled || (sweepPathFigure(figure) && figure->isSelected());
    form_.okEnabled = enabled;
    if (window_)
        window_->showFormValues();
}

void QxSweepAlongPathHandler::removeBand() {
    if (band_ != nullptr && bandView_ != nullptr)
        bandView_->removeRubberBand(band_);
    band_ = nullptr;
    bandView_ = nullptr;
}

void QxSweepAlongPathHandler::press(QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    dragging_ = true;
    view.captureMouse();
}

void QxSweepAlongPathHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxSweepAlongPathHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxSweepAlongPathHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, !view.isCtrlDown());
}

void QxSweepAlongPathHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    pick(point, view, false);
}

void QxSweepAlongPathHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    removeBand();
    bandView_ = &view;
    band_ = view.addRubberBandRect(pressPoint_.x, pressPoint_.y, point.x, point.y);
}

void QxSweepAlongPathHandler::onCaptureLost(QxInteractionView& view) {
    if (!dragging_)
        return;
    dragging_ = false;
    removeBand();
    view.releaseMouseCapture();
}

void QxSweepAlongPathHandler::pick(QxMousePoint& point, QxInteractionView& view, bool selecting) {
    if (!dragging_)
        return;
    removeBand();
    dragging_ = false;
    view.releaseMouseCapture();

    std::vector<std::int32_t> names;
    const int dx = std::abs(point.x - pressPoint_.x);
    const int dy = std::abs(point.y - pressPoint_.y);
    // A rectangle needs 2 pixels both ways; anything less is a click.
    if (dx >= 2 && dy >= 2) {
        view.pickFigures(names, dx, dy, false, (point.x + pressPoint_.x) / 2,
                         (point.y + pressPoint_.y) / 2);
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
    if (picked.empty()) {
        updateOkButton();
        return;
    }
    bool changed = false;
    if (selecting) {
        if (!view.isShiftDown()) {
            for (QxModelFigure* figure : list) {
                if (figure != nullptr && figure->isSelected()) {
                    figure->select(false);
                    changed = true;
                }
            }
        }
        for (QxModelFigure* figure : picked) {
            if (sweepPathFigure(figure) && !figure->isSelected()) {
                figure->select(true);
                changed = changed || figure->isSelected();
            }
        }
    } else {
        for (QxModelFigure* figure : picked) {
            if (figure->isSelected()) {
                figure->select(false);
                changed = true;
            }
        }
    }
    if (changed)
        views_.redraw(false);
    updateOkButton();
}

void QxSweepAlongPathHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：経路を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startSweepAlongPath(QxViewManagerServices& views) {
    if (CMy3DViewDoc* document = views.document())
        runOperationCommand(*document, views, QxSweepAlongPathHandler::commandId);
}
