#pragma once
// Where the document commands on lines, faces and mesh edges sit in the
// main menu: under "編集(&E)", the line commands in "線と面(&X)", the mesh
// commands in "三角形メッシュ(&N)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentCrossingsPlacements();
