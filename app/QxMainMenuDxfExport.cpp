#include "app/QxMainMenuDxfExport.h"

#include "exchange/dxf/QxDxfExportCommand.h"

std::vector<QxMenuPlacement> dxfExportMenuPlacements() {
    return {{kFileExportDxfCommand, {u"ファイル(&F)", u"書き出し(&U)"}, QxToolBarTheme::none, false}};
}
