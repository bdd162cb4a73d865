#include "app/QxMainMenuVrmlExchange.h"

#include "exchange/vrml/QxSimpleVrmlOutput.h"
#include "exchange/vrml/QxVrmlExportCommand.h"

std::vector<QxMenuPlacement> vrmlExchangeMenuPlacements() {
    using Bar = QxToolBarTheme;
    return {
        {QxVrmlCommand::exportVrml, {u"ファイル(&F)", u"書き出し(&U)"}, Bar::none, false},
        {QxVrmlCommand::simpleVrmlOutput, {u"ファイル(&F)", u"書き出し(&U)"}, Bar::none, false},
    };
}
