#pragma once
// Where the knot-spacing, flattening, corner and crease-smoothing commands and
// the surfaces from a subdivision surface sit: directly in "曲線/曲面(&C)",
// the surfaces from a subdivision surface last.

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentCurvesShapingMenuPlacements();
