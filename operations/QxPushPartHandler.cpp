#include "operations/QxPushPartHandler.h"

#include "document/QxViewManagerServices.h"

QxPushPartHandler::QxPushPartHandler(QxViewManagerServices& views)
    : QxShellOffsetHandler(
          views, Kind::push, std::make_unique<QxPushPartForm>(),
          u"左ドラッグ：指定部分の押し出し量を指定します。右クリック：押し出し量を0に初期化します。") {
    openWindow(pushForm());
}

bool startPushPart(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    QxViewManagerServices* manager = &views;
    return views.startInteraction(QxPushPartHandler::mode,
                                  [manager, figureIndices]() -> std::unique_ptr<QxInteractionHandler> {
                                      auto handler = std::make_unique<QxPushPartHandler>(*manager);
                                      handler->build(figureIndices);
                                      return handler;
                                  });
}
