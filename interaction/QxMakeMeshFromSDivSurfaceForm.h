#pragma once
// The option of "細分割曲面から三角形メッシュ作成" (IDD 404): whether the mesh
// is made from the subdivided shape or from the control mesh. Remembered
// whenever the dialog closes; the command reads the remembered value too.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxMakeMeshFromSDivSurfaceForm {
public:
    enum Source : int { SubdividedShape = 0, ControlMesh = 1 };

    // The source of the last close (the subdivided shape at first).
    QxMakeMeshFromSDivSurfaceForm();

    // The dialog closes (OK or Cancel): the source is remembered.
    void close();

    static int rememberedSource();
    static void resetRemembered();

    int source;

    // The two sources as radios in Source order, named by the first.
    static constexpr int sourcesId = 1712;
    static QxFormRows rows();
};

using QxMakeMeshFromSDivSurfaceDialog = QxFormDialog<QxMakeMeshFromSDivSurfaceForm>;
