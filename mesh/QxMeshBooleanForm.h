#pragma once
// "三角形メッシュのブーリアン演算" (IDD 358) without its controls: the
// operation on two triangle meshes, remembered for the rest of the run. When
// a mesh is not closed the command restricts the choice to the intersection
// curves and gives the message the dialog shows.

#include "figures/core/QxFormDialog.h"

#include <string>

class QxMeshBooleanForm {
public:
    // Starts from the last confirmed operation (0 at first).
    QxMeshBooleanForm();

    // Only the intersection curves with `text` shown (the command found an
    // open mesh): sets the restriction and the operation 0.
    void restrict(std::u16string text);

    // OK: remembers the operation.
    bool accept();

    // Back to 0 (a new program run).
    static void resetRemembered();

    int operation;          // 0 intersection curves, 1 union, 2 intersection
    bool restricted = false;
    std::u16string message; // shown only when restricted
};

using QxMeshBooleanDialog = QxFormDialog<QxMeshBooleanForm>;
