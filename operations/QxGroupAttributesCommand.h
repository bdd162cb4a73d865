#pragma once
// Command 33227 "属性...": the properties dialog for the document's current
// group/joint, its changes committed as one history entry
// "グループ/関節の属性変更".

class CMy3DViewDoc;

void onGroupAttributes(CMy3DViewDoc& document);
