#pragma once
// Where the STL export and the texture over all faces sit: "ファイル(&F)" ›
// "書き出し(&U)" and "編集(&E)" beside the tool bar's other pop-up items.

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> stlExchangeMenuPlacements();
