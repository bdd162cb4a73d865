#pragma once
// The places of the colour, material, texture and attribute commands in the
// main menu: under "編集(&E)" after its other items, the three colour-all
// commands in the submenu "図形の色を一度に変更(&F)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentMaterialsMenuPlacements();
