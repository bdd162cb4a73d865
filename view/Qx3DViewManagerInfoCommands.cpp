// The view picture and information commands, the measurements, the show and
// hide commands and the display commands, registered together.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDocumentInformation.h"
#include "view/QxFigureVisibilityCommands.h"
#include "view/QxMeasureCommands.h"
#include "view/QxViewPicture.h"

// Fills the registry with the picture, information, measurement, visibility and display commands.
// The first two look for the document when they run, while the measurement and visibility commands
// need it now and are left out without one.
void Qx3DViewManager::registerViewInfoCommands(QxCommandRegistry& registry) {
    registry.add({33003, u"編集画面の画像をクリップボードにコピー(&I)",
                  u"編集画面の画像（四面図表示の場合は右上の画像）をクリップボードにコピーします。",
                  u"編集画面のコピー", "",
                  [this] { copyViewPicture(*this, doc != nullptr ? doc->prompts() : nullptr); },
                  {}});
    registry.add({32799, u"各種情報表示(&I)...",
                  u"現在のすべての図形データに対する各種情報の表示を行います。", u"各種情報の表示",
                  "",
                  [this] {
                      if (doc != nullptr)
                          showDocumentInformation(*doc);
                  },
                  {}});
    if (doc != nullptr) {
        for (QxCommand& command : measurementCommands(*doc, *this)) {
            // This one measurement command takes its update rule from the manager. The rule has to
            // be set before the command is moved into the registry, as the local object is given
            // up there.
            if (command.id == 33103)
                command.update = [this] { return visibleFiguresUpdateRule(); };
            registry.add(std::move(command));
        }
        for (QxCommand& command : figureVisibilityCommands(*doc, *this))
            registry.add(std::move(command));
    }
    registerDisplayCommands(registry);
}
