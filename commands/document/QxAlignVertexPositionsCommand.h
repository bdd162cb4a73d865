#pragma once
// Command 33221 "頂点の位置を合わせる(X)...": every selected vertex within the
// distance asked for in dialog 471 of an earlier selected vertex that stays
// is moved onto it, in one entry "頂点の位置を合わせる"; a message tells how
// many moved.

class CMy3DViewDoc;

void onAlignVertexPositions(CMy3DViewDoc& document);
