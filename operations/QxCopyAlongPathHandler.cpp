/*
 * Runs the copy along a path as an interaction: picking changes the selection, and the form's OK
 * copies the figures remembered at the start along whatever is then selected. The constructor
 * connects the form's callbacks to the document and the views before it opens the window, and each
 * pick refreshes the OK state through updateOkButton.
 */
#include "operations/QxCopyAlongPathHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxOperationCommands.h"

namespace {

constexpr int copyAlongPathCommandId = 33137;

// The paths are line segments and polylines; a rectangle needs 2 pixels
// either way, a click clears the selection even off every figure, and a
// second button pressed during a drag changes nothing.
QxFigurePickRules copyAlongPathPicks() {
    QxFigurePickRules rules;
    rules.selectable = [](const QxModelFigure& figure) {
        return figure.getType() == kFigureLineSegment || figure.getType() == kFigurePolyline;
    };
    rules.rectangleNeedsBothAxes = false;
    rules.emptyPickClears = true;
    rules.laterPressIgnored = true;
    return rules;
}

} // namespace

QxCopyAlongPathHandler::QxCopyAlongPathHandler(QxViewManagerServices& views,
                                               std::vector<int> figureIndices)
    : QxFigurePickHandler(views, copyAlongPathPicks()), document_(*views.document()),
      figureIndices_(std::move(figureIndices)) {
    form_.copy = [this](const QxCopyAlongPathSettings& settings) {
        // The indices were fixed at construction, so later picks change the path but not the
        // figures copied.
        return copyAlongPaths(document_, figureIndices_, settings);
    };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    // No window exists yet, so this only sets okEnabled, which must be right before the window
    // opens on the form.
    updateOkButton();
    window_ = openOptionWindow(form_);
    views.redraw(false);
}

QxCopyAlongPathHandler::~QxCopyAlongPathHandler() {
    // The window was opened on form_, so it goes while the form still exists.
    window_.reset();
}

void QxCopyAlongPathHandler::updateOkButton() {
    form_.okEnabled = picks_.anySelectableSelected();
    if (window_)
        window_->showFormValues();
}

void QxCopyAlongPathHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：複製の経路を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startCopyAlongPath(CMy3DViewDoc& document, QxViewManagerServices& views) {
    runOperationCommand(document, views, copyAlongPathCommandId);
}
