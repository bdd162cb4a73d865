#pragma once
// Where the commands that rule, fill, join, detach, gather, extrude and
// offset curves and surfaces sit: "曲線/曲面(&C)" › "曲線(&C)" for those on
// curves, › "曲面(&S)" for those on surfaces, and "曲線/曲面(&C)" itself for
// detaching and gathering.

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentCurvesSurfaceEditMenuPlacements();
