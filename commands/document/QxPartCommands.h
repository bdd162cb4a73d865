#pragma once
// The parts commands: "パーツ作成(&P)..." (33244) makes a part definition from
// copies of the selected figures, "パーツ一覧(&L)..." (33247) lists the parts
// and "パーツの置き換え(&S)..." (33249) gives a part copies of the selected
// figures instead of its own. Their dialogs run on the forms of
// QxPartDialogForms.h. (Adding a part figure, 33245, is an add command.)

#include <vector>

class CMy3DViewDoc;

// The types a part can hold: every type but lights, metaballs, camera paths
// and joint figures.
const std::vector<int>& partFigureTypes();

// 33244: one history entry "パーツ作成"; takes no drawing lock and does not
// redraw (the model itself is unchanged).
void onMakePart(CMy3DViewDoc& document);
// A visible figure of a part type exists.
bool onUpdateMakePart(const CMy3DViewDoc& document);

// 33247: nothing without parts.
void onShowPartsList(CMy3DViewDoc& document);
bool onUpdateShowPartsList(const CMy3DViewDoc& document);

// 33249: the copies are only moved (base point to the origin), keeping the
// world orientation; the part's figure list is exchanged under the drawing
// lock, as part figures draw it.
void onReplacePart(CMy3DViewDoc& document);
// Some part exists and some figure is visible.
bool onUpdateReplacePart(const CMy3DViewDoc& document);
