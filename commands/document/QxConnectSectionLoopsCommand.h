#pragma once
// "縦方向断面ループ連結" (33626): the selected polylines, sorted by the
// middle of their boxes in Z, each joined to the next by a band of
// triangles, all in one new triangle-mesh figure; the polylines stay. One
// history entry "高さ方向で連結". No enable rule.

class CMy3DViewDoc;

void onConnectSectionLoops(CMy3DViewDoc& document);
