/*
 * Places the Collada export in the File menu's export submenu, on no tool bar.
 */
#include "app/QxMainMenuColladaExport.h"

#include "exchange/collada/QxColladaWriteCommand.h"

std::vector<QxMenuPlacement> colladaExportMenuPlacements() {
    return {{kFileExportColladaCommand, {u"ファイル(&F)", u"書き出し(&U)"}, QxToolBarTheme::none, false}};
}
