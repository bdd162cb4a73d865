#pragma once
// The windows of the joint posing operations: "関節の移動" (442) and
// "自由移動回転関節の移動" (704), installed at start-up.

class QWidget;

void installJointPoseWindows(QWidget* dialogParent);
void removeJointPoseWindows();
