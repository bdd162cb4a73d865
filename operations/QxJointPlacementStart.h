#pragma once
// Installs (and removes) the placement operations behind the new-joint hook:
// a new joint is handed to mode 70, 71 or 72 by its kind, started as every
// view command starts its operation.

void installJointPlacementOperations();
void removeJointPlacementOperations();
