#pragma once
// The commands of "メタボール(&M)" on the metaball field as a whole (mesh
// from the surface, approximation, smooth display) and the curve metaballs
// from arcs and curves: registration, menu places and the approximation
// dialog the program installs at start-up.

#include "app/QxMainMenu.h"

#include <vector>

class CMy3DViewDoc;
class QWidget;
class QxCommandRegistry;

void registerMetaballSurfaceCommands(QxCommandRegistry& registry, CMy3DViewDoc& document);
// Their places in "メタボール(&M)", after the surface display.
std::vector<QxMenuPlacement> metaballSurfaceMenuPlacements();
const std::vector<int>& metaballSurfaceCommandIds();

// Dialog 277 over its form; removed again at exit.
void installMetaballSurfaceDialogs(QWidget* dialogParent);
void removeMetaballSurfaceDialogs();
