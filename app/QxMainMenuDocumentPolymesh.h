#pragma once
// Where the commands that build from polylines and trace mesh borders sit in
// the menu bar: "編集(&E)" › "ポリラインから作成(&M)", "編集(&E)" ›
// "仕事上の処理" and "編集(&E)" › "三角形メッシュ(&N)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentPolymeshMenuPlacements();
