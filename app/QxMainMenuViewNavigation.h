#pragma once
// The menu places of the camera, placement, drawing-plane and 3D-cursor
// commands: "操作(&O)" › "視点(&E)" and "三次元カーソル(&3)", the perspective
// switches of "表示(&V)", and "設定(&S)" › the three mouse submenus and
// "描画平面(&D)". The mode commands keep their buttons on the mouse and 3D
// cursor bars.

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> viewNavigationMenuPlacements();
