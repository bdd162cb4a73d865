#pragma once
// Where the commands that make curves from lines, convert curves and
// surfaces, join curves, crease and turn surfaces sit in the menu bar, by
// their enable rules: the curve rules in "曲線/曲面(&C)" › "曲線(&C)", the
// surface rules in "曲線/曲面(&C)" › "曲面(&S)", the others directly in
// "曲線/曲面(&C)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentCurvesBasicsMenuPlacements();
