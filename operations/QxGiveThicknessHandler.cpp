/*
 * Supplies the shared shell-offset handler with the thickness form and help text, and starts the
 * operation with a callback that builds the listed figures.
 */
#include "operations/QxGiveThicknessHandler.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxOperationStart.h"

QxGiveThicknessHandler::QxGiveThicknessHandler(QxViewManagerServices& views)
    : QxShellOffsetHandler(
          views, Kind::thickness, std::make_unique<QxGiveThicknessForm>(),
          u"左ドラッグ：上面の移動量を指定します。右クリック：移動量を0に初期化します。") {
    // The form is handed to the base first, so the window can only be opened here in the body.
    openWindow(thicknessForm());
}

bool startGiveThickness(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    // The list is captured by value, so the callback does not depend on the caller's vector.
    return startPreparedOperation<QxGiveThicknessHandler>(
        views, [figureIndices](QxGiveThicknessHandler& handler) { handler.build(figureIndices); });
}
