#pragma once
// The tool-window commands' places: "表示(&V) > 各種ウインドウ(&W)", with the
// group/joint list and the coordinate-system list again in "操作(&O)" and the
// animation window in "アニメーション(&N)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> toolWindowMenuPlacements();
