#pragma once
// Turns polylines into camera paths: every connected strand of each polyline
// becomes one camera path in the polyline's group, the polylines are
// removed, and everything is one undo step "カメラ経路の作成".

#include "geometry/Qx3DPoint.h"

#include <string>
#include <vector>

class CMy3DViewDoc;

// `polylines` are figure indices of polylines (other figures are skipped);
// `look` is the direction (look mode 1) or the point looked at (mode 2) in
// the current user coordinate system. The paths are named `name`, or
// "name_<k + 1>" for the k-th of several polylines; they are selected.
void makeCameraPathsFromPolylines(CMy3DViewDoc& document, const std::vector<int>& polylines,
                                  const std::u16string& name, int lookMode,
                                  const Qx3DPoint& look);
