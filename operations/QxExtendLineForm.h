#pragma once
// The window "線の延長" (454) of the line extension, without its controls:
// the value (1168; a distance, or for an arc end an angle in degrees) with
// its label (2092), "適用" (1333), and the mode: "ドラッグ" (1485) or
// "延長先の面を指定" (1814). The mode is kept for the run when the window
// closes. "適用" pressed again with the value unchanged goes on by the
// same step.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class QxExtendLineForm {
public:
    static constexpr int dialogId = 454;
    static constexpr int labelId = 2092;
    static constexpr int valueId = 1168;
    static constexpr int applyId = 1333;
    static constexpr int dragModeId = 1485;
    static constexpr int faceModeId = 1814;
    static constexpr int dragMode = 0;
    static constexpr int faceMode = 1;

    static int& keptMode();

    // "閉じる" (2) stands beside the face mode.
    static QxFormRows rows() {
        return {QxFormRow::edit(QxFormRowKind::Real, valueId, u"距離：", labelId)
                    .beside(applyId, u"適用"),
                QxFormRow::radio(dragModeId, u"ドラッグ"),
                QxFormRow::radio(faceModeId, u"延長先の面を指定").beside(2, u"閉じる")};
    }

    QxExtendLineForm();

    // A value measured by the operation: shown, and the base of "適用".
    void setValue(double v);
    // "適用": a new value restarts the count, the same value adds the step.
    void pressApply();
    void pressClose();
    void setMode(int newMode);
    // The window closes: the mode is kept.
    void windowClosed();
    const char16_t* labelText() const { return angleLabel ? u"角度：" : u"距離："; }

    float value = 0.0f;
    int mode = dragMode;
    double lastTotal = 0.0;
    double step = 0.0;
    // An end is selected: the value and "適用" are enabled.
    bool valueEnabled = false;
    // The selected end is an arc's.
    bool angleLabel = false;
    QxOptionWindowPlace windowPlace;

    std::function<void()> apply;
    std::function<void()> endOperation;
    std::function<void()> modeChanged;
};
