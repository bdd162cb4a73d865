#pragma once
// Where the triangle-mesh split, detach, boolean, corner-cut and bevel
// commands sit in the menu bar: "図形編集(&Z)" › "三角形メッシュの部分(&S)"
// and › "三角形メッシュ(&E)", "編集(&E)" (the corner cut, with the other
// commands of the tool-bar pop-up) and "細分割曲面(&D)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentMeshEditMenuPlacements();
