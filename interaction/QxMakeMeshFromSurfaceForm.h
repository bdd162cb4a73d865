#pragma once
// The options of "曲面から三角形メッシュ作成" (IDD 305): the divisions of
// each span across (縦) and along (横) the surface, remembered on OK for the
// rest of the run.

#include "figures/core/QxFormDialog.h"

class QxMakeMeshFromSurfaceForm {
public:
    static constexpr int minimumDivisions = 1;

    // The counts of the last confirmation (20 and 20 at first).
    QxMakeMeshFromSurfaceForm();

    // OK: both counts are remembered.
    void accept();

    static void resetRemembered();

    int verticalDivisions;   // 縦
    int horizontalDivisions; // 横
};

using QxMakeMeshFromSurfaceDialog = QxFormDialog<QxMakeMeshFromSurfaceForm>;
