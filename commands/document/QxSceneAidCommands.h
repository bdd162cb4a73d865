#pragma once
// Aids of the scene the document's commands set: the 3D cursor fitted around
// the selection (33170), the background (33232) and sky-sphere (33231)
// images of the views, and the return to the world coordinate system
// (33560). None of them makes a history entry.

class CMy3DViewDoc;

// 33170 "図形にフィット(&F)": the selection (any type, whole figures and
// selected parts), dialog 712, then the cursor's centre, angles and sizes,
// shown. Enabled by onUpdateFiguresShown.
void onFit3DCursorToFigures(CMy3DViewDoc& document);
// 33232 "背景画像の設定(&B)...": dialog 492 on a copy of the document's
// background image and its flags; OK takes them over and reloads the views'
// background. The document is not marked changed.
void onSetBackgroundImage(CMy3DViewDoc& document);
// 33231 "天球画像の設定(&K)...": the same with dialog 372 and the sky sphere.
void onSetSkySphereImage(CMy3DViewDoc& document);
// 33560 "ワールド座標系に切り替え": the current mouse operation ends and the
// world system becomes current, the views' states saved and restored.
void onSwitchToWorldSystem(CMy3DViewDoc& document);
// Enabled while a user coordinate system (index above 0) is current.
bool onUpdateSwitchToWorldSystem(const CMy3DViewDoc& document);
// 33232 and 33231 are always enabled once their dialog is installed.
bool onUpdateSetBackgroundImage(const CMy3DViewDoc& document);
bool onUpdateSetSkySphereImage(const CMy3DViewDoc& document);
