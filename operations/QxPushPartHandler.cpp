/*
 * Sets up the partial push as a shell offset of kind push with its own form, and starts it through
 * the shared start helper.
 */
#include "operations/QxPushPartHandler.h"

#include "document/QxViewManagerServices.h"
#include "operations/QxOperationStart.h"

QxPushPartHandler::QxPushPartHandler(QxViewManagerServices& views)
    : QxShellOffsetHandler(
          views, Kind::push, std::make_unique<QxPushPartForm>(),
          u"左ドラッグ：指定部分の押し出し量を指定します。右クリック：押し出し量を0に初期化します。") {
    openWindow(pushForm());
}

bool startPushPart(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    // Captured by value, so the callback has its own copy of the indices.
    return startPreparedOperation<QxPushPartHandler>(
        views, [figureIndices](QxPushPartHandler& handler) { handler.build(figureIndices); });
}
