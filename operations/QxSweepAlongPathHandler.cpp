/*
 * Runs the interactive sweep: the user picks path figures, and the option window's OK sweeps the
 * stored sections along them. The constructor works out from the sections whether end faces are
 * offered, connects the form's callbacks and opens the window on the form. From then on a pick
 * leads through afterPick to updateOkButton, and the form's sweep callback leads to execute. The
 * destructor disconnects the form before the window goes.
 */
#include "operations/QxSweepAlongPathHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxPointList.h"
#include "operations/QxOperationCommands.h"

namespace {

// The paths are line segments, polylines, curves and arcs; at the end the
// swept figures are deselected too.
QxFigurePickRules sweepPathPicks() {
    QxFigurePickRules rules;
    rules.selectable = [](const QxModelFigure& figure) {
        const int type = figure.getType();
        return type == kFigureLineSegment || type == kFigurePolyline ||
               type == kFigureNurbsCurve || type == kFigureArc;
    };
    rules.deselectAddedFigures = true;
    return rules;
}

} // namespace

QxSweepAlongPathHandler::QxSweepAlongPathHandler(QxViewManagerServices& views,
                                                 std::vector<int> sectionIndices)
    : QxFigurePickHandler(views, sweepPathPicks()), views_(views), document_(*views.document()),
      sectionIndices_(std::move(sectionIndices)) {
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    views_.redraw(false);
    bool closedSection = false;
    // Indices outside the list and null entries are skipped; one closed polyline among the
    // sections is enough to offer end faces.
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
    // Both callbacks are set before the window opens on the form. This one holds the handler's
    // address, so it must not outlive the handler.
    form_.sweep = [this](const QxSweepSettings&) { return execute(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    updateOkButton();
}

QxSweepAlongPathHandler::~QxSweepAlongPathHandler() {
    // Cleared first, so that nothing done in windowClosing can call back into a handler that is
    // being destroyed.
    form_.sweep = nullptr;
    form_.endOperation = nullptr;
    form_.windowClosing();
    window_.reset();
}

bool QxSweepAlongPathHandler::execute() {
    // The settings come from the form itself; the callback's own argument is not used.
    const bool done = sweepAlongPaths(document_, sectionIndices_, form_.values);
    if (done)
        views_.redraw(false);
    return done;
}

void QxSweepAlongPathHandler::updateOkButton() {
    form_.okEnabled = picks_.anySelectableSelected();
    if (window_)
        window_->showFormValues();
}

void QxSweepAlongPathHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：経路を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startSweepAlongPath(QxViewManagerServices& views) {
    // The handler's constructor dereferences views.document(), so nothing is started without a
    // document.
    if (CMy3DViewDoc* document = views.document())
        runOperationCommand(*document, views, QxSweepAlongPathHandler::commandId);
}
