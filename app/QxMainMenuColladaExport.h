#pragma once
// Where the Collada export sits: "ファイル(&F)" › "書き出し(&U)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> colladaExportMenuPlacements();
