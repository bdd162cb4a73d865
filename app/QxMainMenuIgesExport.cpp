#include "app/QxMainMenuIgesExport.h"

#include "exchange/iges/QxIgesExportCommand.h"

std::vector<QxMenuPlacement> igesExportMenuPlacements() {
    return {{kFileExportIgesCommand, {u"ファイル(&F)", u"書き出し(&U)"}, QxToolBarTheme::none, false}};
}
