#pragma once
// Command 32938 "回転角度の刻み幅の設定...": the modal "回転角度の刻み幅" on
// the main view's angle step and the first view's always-restrict flag;
// after OK every view takes both. False when cancelled or without a dialog.

class QxViewManagerServices;

bool runRotationStepCommand(QxViewManagerServices& viewManager);
