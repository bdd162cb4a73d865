#pragma once
// "分解の設定" (IDD 686) without its controls: how texts are decomposed and
// whether part figures inside parts are expanded until none is left. The
// values start from the ones remembered for the program's run (curves,
// expansion on); the dialog writes them back when it closes, and only OK
// gives them new values.

#include "figures/core/QxFormDialog.h"

class QxDecomposeTextFigureForm {
public:
    static constexpr int curvesMode = 0;    // radio 1767 "曲線に分解"
    static constexpr int polylinesMode = 1; // radio 1816 "ポリラインに分解"

    QxDecomposeTextFigureForm();

    // OK with the controls' values: a mode outside 0..1 reads as curves.
    // Always accepted.
    bool accept(int mode, bool expandNestedParts);
    // The window closes (after OK or Cancel): the members become the
    // remembered values.
    void rememberValues() const;

    // Curves and expansion on again (a new program run).
    static void resetRemembered();

    int textDecomposeMode;
    bool decomposeNestedParts;
};

using QxDecomposeTextFigureDialog = QxFormDialog<QxDecomposeTextFigureForm>;
