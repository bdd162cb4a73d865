#pragma once
// The options of "曲面から三角形メッシュ作成" (IDD 305): the divisions of
// each span across (縦) and along (横) the surface, remembered on OK for the
// rest of the run.

#include "figures/core/QxFormDialog.h"

class QxMakeMeshFromSurfaceForm {
public:
    static constexpr int minimumDivisions = 1;
    // A bound on the samples of one span: larger counts would exhaust the
    // memory. The dialog's edit clamps to it; so does OK.
    static constexpr int maximumDivisions = 1000;

    // The counts of the last confirmation (20 and 20 at first).
    QxMakeMeshFromSurfaceForm();

    // OK: both counts, clamped to minimumDivisions … maximumDivisions, are
    // remembered.
    void accept();

    static void resetRemembered();

    int verticalDivisions;   // 縦
    int horizontalDivisions; // 横
};

using QxMakeMeshFromSurfaceDialog = QxFormDialog<QxMakeMeshFromSurfaceForm>;
