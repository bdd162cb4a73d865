#pragma once
// "テクスチャをすべて削除" (32798): every figure loses its textures and the
// document's texture list is emptied, as one history entry.

class CMy3DViewDoc;

// Asks first ("すべての図形のテクスチャを消去します。よろしいですか？", No by
// default); No changes nothing.
void onDeleteAllTextures(CMy3DViewDoc& document);
// The texture list is not empty and a triangle, triangle mesh, surface,
// subdivision surface or height map is visible.
bool onUpdateDeleteAllTextures(const CMy3DViewDoc& document);
