#pragma once
// The camera path the walkthrough leaves behind: one figure from the
// recorded stations, undoable as "カメラ経路の作成".

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;

// Appends a camera-path figure "カメラ経路<n + 1>" (n: the camera paths the
// document holds) with these stations and pushes its undo record; the
// document is marked modified with its scene changed. Nothing without
// stations. Returns whether a path was added.
bool addWalkthroughCameraPath(CMy3DViewDoc& document, const std::vector<Qx3DPoint>& eyePoints,
                              const std::vector<Qx3DPoint>& gazePoints,
                              const std::vector<Qx3DPoint>& upperPoints);
