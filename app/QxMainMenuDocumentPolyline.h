#pragma once
// Menu places of the document's polyline commands.

#include "app/QxMainMenu.h"

#include <vector>

// "編集(&E)" › "ポリライン(&L)" for the polyline commands, and 33642 in
// "編集(&E)" › "仕事上の処理".
std::vector<QxMenuPlacement> documentPolylineMenuPlacements();
