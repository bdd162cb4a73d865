#pragma once
// The menu place of the hidden-line image command: "編集(&E)" ›
// "陰線処理(&H)...".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> viewHiddenLineMenuPlacements();
