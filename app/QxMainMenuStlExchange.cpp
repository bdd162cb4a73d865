#include "app/QxMainMenuStlExchange.h"

#include "exchange/QxTextureOverAllFaces.h"
#include "exchange/stl/QxStlExportCommand.h"

std::vector<QxMenuPlacement> stlExchangeMenuPlacements() {
    using Bar = QxToolBarTheme;
    return {
        {kFileExportStlCommand, {u"ファイル(&F)", u"書き出し(&U)"}, Bar::none, false},
        {kTextureOverAllFacesCommand, {u"編集(&E)"}, Bar::none, false},
    };
}
