#pragma once
// Where the height-map, mesh smoothing and clean-up and texture-edge commands
// sit in the menu bar: "図形編集(&Z)" › "高さマップ", "三角形メッシュ(&E)",
// "三角形メッシュの部分(&S)" and "材質/テクスチャ", and "編集(&E)" ›
// "仕事上の処理".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentHeightMapMenuPlacements();
