#pragma once
// The menu places of the document's scene-aid and camera-path commands:
// the 3D cursor fit, the background and sky-sphere images and the return to
// the world system in "表示(&V)"; the camera-path commands in "編集(&E)" ›
// "カメラ経路(&A)".

#include "app/QxMainMenu.h"

#include <vector>

std::vector<QxMenuPlacement> documentSceneMenuPlacements();
