/*
 * Lets the user pick destination figures and runs copyToVertices on them when the form's OK calls
 * back into commit. The constructor wires the form before opening its window, each pick refreshes
 * the OK button through afterPick, and the destructor unwires the form before the window goes.
 */
#include "operations/QxCopyToVerticesHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "interaction/Qx3DCursorState.h"
#include "operations/QxOperationCommands.h"


QxCopyToVerticesHandler::QxCopyToVerticesHandler(QxViewManagerServices& views,
                                                 std::vector<int> sources)
    : QxFigurePickHandler(views, QxFigurePickRules{}), views_(views),
      document_(*views.document()), sources_(std::move(sources)) {
    form_.cursorZAxis = [&views, this] {
        const Qx3DCursorState cursor = Qx3DCursorState::read(views);
        const Qx3DTMatrix r = cursor.rotation();
        // The third column of the rotation is the cursor's Z axis; it is converted as a vector, so
        // the origin of the user system does not shift it.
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
    // With the callbacks emptied first, closing the window cannot reach this half-destroyed
    // handler.
    form_.copy = nullptr;
    form_.endOperation = nullptr;
    form_.cursorZAxis = nullptr;
    form_.windowClosing();
    window_.reset();
}

bool QxCopyToVerticesHandler::commit(const Qx3DPoint& direction, QxVertexCopyBase base) {
    const bool done = copyToVertices(document_, sources_, direction, base);
    // done is also true when the copy was refused for its size; only false keeps the window open.
    if (done)
        views_.redraw(false);
    return done;
}

void QxCopyToVerticesHandler::updateOkButton() {
    form_.okEnabled = picks_.anySelectableSelected();
    if (window_)
        window_->showFormValues();
}

void QxCopyToVerticesHandler::getHelpText(std::u16string& text) {
    text = u"左クリック、ドラッグ：複製先の頂点を持つ図形を指定します。＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。 右クリック、ドラッグ：選択を解除します。";
}

void startCopyToVertices(QxViewManagerServices& views) {
    if (CMy3DViewDoc* document = views.document())
        runOperationCommand(*document, views, QxCopyToVerticesHandler::commandId);
}
