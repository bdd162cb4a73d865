#pragma once
// "現在の視点位置の登録" (dialog 674) without its controls: the name of the
// new eye position and whether it is the one applied when the file is
// opened. The command presets the name and reads both after OK.

#include "figures/core/QxFormDialog.h"

#include <string>

class QxRegisterEyePositionForm {
public:
    std::u16string name;
    bool openWithDocument = false; // "ファイルを開いた時の視点位置"
};

using QxRegisterEyePositionDialog = QxFormDialog<QxRegisterEyePositionForm>;
