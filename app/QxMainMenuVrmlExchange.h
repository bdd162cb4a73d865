#pragma once
// Where the VRML exports sit: "ファイル(&F)" › "書き出し(&U)", the scene
// export and, beside it, the simple mesh output of the pop-up "ファイル出力".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> vrmlExchangeMenuPlacements();
