#pragma once
// The commands of "メタボール(&M)" that work on the document's metaball
// field as a whole, and the one that turns arcs and curves into curve
// metaballs:
//   33044 "メタボール形状から三角形メッシュを作成(&M)" the field's surface
//         becomes one selected triangle mesh and every metaball figure
//         leaves the document: "メタボール形状から三角形メッシュ作成"
//   33045 "形状の近似度合いの設定(&V)..." the voxel size from dialog 277;
//         the whole field is polygonized again, without a history entry
//   33107 "滑らかに表示(&F)" switches the smooth shading of the surface
//   33705 "円弧/曲線から曲線メタボール作成" dialog 728, then one curve
//         metaball per selected arc or curve: "曲線から曲線メタボール作成"

class CMy3DViewDoc;

inline constexpr char16_t noMetaballsForMeshMessage[] =
    u"メタボールが1つもないため、三角形メッシュが作成できません。";
inline constexpr char16_t metaSurfaceMeshUndoName[] = u"メタボール形状から三角形メッシュ作成";

void onMakeMeshFromMetaballs(CMy3DViewDoc& document);
void onMetaApproximation(CMy3DViewDoc& document);
void onToggleMetaSmoothDisplay(CMy3DViewDoc& document);
void onMetaCurveFromCurves(CMy3DViewDoc& document);

// Enable rules; they read only counters kept up to date elsewhere.
// The field holds at least one polygon.
bool onUpdateMakeMeshFromMetaballs(const CMy3DViewDoc& document);
// A curve (12) or an arc (21) is visible.
bool onUpdateMetaCurveFromCurves(const CMy3DViewDoc& document);
// The check of 33107.
bool isMetaSmoothDisplayOn(const CMy3DViewDoc& document);
