#pragma once
// The subdivision figure's cache update sequence, for tests that build caches
// by hand.

#include "subdivision/QxSDivSurfaceCache.h"

// Builds the cache from the control mesh and refines it to `level`, with the
// face array and, past level 0, the normals, as the figure does.
inline void makeSDivCacheAtLevel(QxSDivSurfaceCache& cache, const QxSDivSurfaceMesh& control,
                                 int level) {
    cache.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, level > 0);
    for (int i = 1; i < level; ++i)
        cache.refine();
    cache.rebuildFaceArray();
    if (level > 0)
        cache.computeNormals();
}
