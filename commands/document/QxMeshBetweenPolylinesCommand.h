#pragma once
// "2つのポリラインの間に三角形メッシュ作成(&R)" (32992): one triangle-mesh
// figure spanning the band between exactly two selected polylines; the
// polylines stay. One history entry "2つのポリラインの間に面を作成".

class CMy3DViewDoc;

void onMeshBetweenPolylines(CMy3DViewDoc& document);
