#pragma once
// The group membership commands: "グループ化(&G)..." (32810) puts the selected
// figures into a new plain group, "グループ/関節に追加(&A)..." (33130) into a
// group or joint chosen in dialog 362, and "グループ/関節から削除(&R)" (32811)
// takes them out of their groups. Each is one history entry; joint figures
// stand for their joints and are left out by the first two.

class CMy3DViewDoc;

// 32810, "図形のグループ化". The name comes from the name input window
// (nothing happens while none is installed).
void onGroupFigures(CMy3DViewDoc& document);
// 33130, "グループに追加".
void onAddFiguresToGroup(CMy3DViewDoc& document);
// Its rule: some group node exists and some figure is visible.
bool onUpdateAddFiguresToGroup(const CMy3DViewDoc& document);
// 32811, "グループから削除". Emptied groups stay.
void onRemoveFiguresFromGroup(CMy3DViewDoc& document);
