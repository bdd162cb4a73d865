#pragma once
// "分解" (32884): meshes into triangles, polylines into segments, trimmed
// surfaces into their trim curves and an untrimmed copy, subdivision
// surfaces into one-face surfaces, part figures into the figures of their
// parts, texts into outline curves or polylines, curve metaballs into plain
// curves. One history entry "分解".

class CMy3DViewDoc;

inline constexpr int decomposeFiguresCommandId = 32884;

void onDecomposeFigures(CMy3DViewDoc& document);
// A polyline, mesh, subdivision surface, text, NURBS surface, part figure or
// curve metaball is visible.
bool onUpdateDecomposeFigures(const CMy3DViewDoc& document);
