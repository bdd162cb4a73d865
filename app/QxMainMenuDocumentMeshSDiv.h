#pragma once
// Where the mesh welding, subdivision-surface and hole-filling commands sit
// in the menu bar: "図形編集(&Z)" (the weld), "図形編集(&Z)" ›
// "三角形メッシュの部分(&S)" (filling mesh holes) and the top menu
// "細分割曲面(&D)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentMeshSDivMenuPlacements();
