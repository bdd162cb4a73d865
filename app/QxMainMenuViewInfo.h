#pragma once
// The places of the view picture and information, measurement, show/hide and
// display commands in the main menu.

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> viewInfoMenuPlacements();
// Every command those placements name, in menu order.
std::vector<int> viewInfoCommandIds();
