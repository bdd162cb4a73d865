#pragma once
// Menu places of "分解(&D)", "反転(&F)" and "分割(&V)": directly in
// "図形編集(&Z)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentRestructureMenuPlacements();
