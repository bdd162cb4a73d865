#pragma once
// The pose commands of the joint menu, acting on the document's current
// group/joint: "姿勢の保存..." (33228) writes its subtree's pose to a ".kps"
// file, "姿勢の読み込み..." (33226) poses the subtree's joints matched by
// kind and name from such a file, "姿勢の初期化" (33225) takes the joints
// of the list's selection (or the current joint) back to their rest values.
// Each change is one history entry; nothing happens without a current
// group/joint.

class CMy3DViewDoc;

inline constexpr const char16_t* poseFileFilter = u"姿勢ファイル(*.kps)|*.kps||";

void onSavePose(CMy3DViewDoc& document);
void onLoadPose(CMy3DViewDoc& document);
void onResetPose(CMy3DViewDoc& document);
