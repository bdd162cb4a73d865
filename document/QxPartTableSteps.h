#pragma once
// What the part table ("パーツ一覧") does to the document: delete parts with
// every part figure that places them, select or deselect those part figures,
// and rename a part. Each is one history step.

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxPart;

// The steps of deleting one part, appended to `into`: a "図形の削除" record
// for the scene's part figures placing it (when there are any), a
// "図形のグループの変更" record when the part's figures or the part figures
// placing it inside other parts were group members (they leave their groups),
// then a "パーツ削除" record holding the part (taken out of the document's
// list) and the part figures taken out of the other parts. The caller holds the
// drawing lock; deleting the records at once deletes all of it.
void takePartOutWithRecords(CMy3DViewDoc& document, QxPart* part, QxCompoundUndoRecord& into);
// "パーツの削除": per part (in the given order) a "図形の削除" record for the
// scene's part figures placing it (when there are any) and a "パーツ削除"
// record holding the part and the part figures taken out of the other parts.
// Pushed and the document marked changed; false (nothing done) without parts.
bool deletePartsWithUndo(CMy3DViewDoc& document, const std::vector<QxPart*>& parts);

// "パーツ図形の選択": the scene's part figures placing each part take the
// target state, one selection record per part that changed anything. False
// (nothing recorded) when no figure changed.
bool selectPartFiguresWithUndo(CMy3DViewDoc& document, const std::vector<QxPart*>& parts,
                               bool select);

// "パーツ名の変更": the name as given (empty and duplicate names included).
void renamePartWithUndo(CMy3DViewDoc& document, QxPart& part, const std::u16string& name);
