#pragma once
// "三次元カーソルを図形にフィット" (dialog 712) without its controls: how
// the 3D cursor is fitted around the selection. The mode is kept for the
// rest of the run (0 at start) and stored back whenever the dialog closes.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"

class QxFit3DCursorForm {
public:
    static constexpr int alignWithFigures = 0; // radio 2218 "図形の方向に合わせる"
    static constexpr int alignWithAxes = 1;    // radio 2219 "座標の方向に合わせる"

    // Starts from the kept mode.
    QxFit3DCursorForm();

    // The dialog closed (whatever the answer): its mode becomes the kept one.
    void remember() const;
    // Back to the start value (a new program run).
    static void resetRemembered();

    int mode;

    // The two modes as radios, named by the first.
    static constexpr int modesId = 2218;
    static QxFormRows rows();
};

using QxFit3DCursorDialog = QxFormDialog<QxFit3DCursorForm>;
