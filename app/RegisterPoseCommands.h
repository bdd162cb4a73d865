#pragma once
// The joint menu's posing commands (menu 440 of the group/joint list): "関節の
// 移動" (33224), "姿勢の初期化" (33225), "姿勢の読み込み..." (33226) and
// "姿勢の保存..." (33228), document commands without a place in the menu bar.

class CMy3DViewDoc;
class QxCommandRegistry;

void registerJointPoseCommands(QxCommandRegistry& registry, CMy3DViewDoc& document);
