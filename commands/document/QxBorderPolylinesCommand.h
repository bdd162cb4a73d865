#pragma once
// "縁にポリラインを作成(&P)" (32978): one polyline figure for every
// connected strand of the open borders of the selected triangle meshes; the
// meshes stay. One history entry "境界ポリラインの作成" and the count made
// ("%d本のポリライン作成"), or "境界が見つかりませんでした。" and no entry.

class CMy3DViewDoc;

void onMakeBorderPolylines(CMy3DViewDoc& document);
