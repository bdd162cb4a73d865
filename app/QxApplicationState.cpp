#include "app/QxApplicationState.h"

#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxInputEdit.h"

QxApplicationState& applicationState() {
    static QxApplicationState state;
    return state;
}

void assignInputEditTipTexts() {
    QxInputEdit::tipText = u"文字列";
    QxInputEdit::tipInteger = u"整数";
    QxInputEdit::tipReal = u"小数";
    QxInputEdit::tipMinimum = u":%.9lg以上の値";
    QxInputEdit::tipMaximum = u":%.9lg以下の値";
    QxInputEdit::tipRange = u":%.9lg以上 %.9lg以下の値";
}

void connectControlsHooks() {
    QxControlsHooks& hooks = controlsHooks();
    hooks.axisColor = [](int axis) {
        const QxApplicationState& state = applicationState();
        switch (axis) {
        case 0:
            return state.xAxisColor;
        case 1:
            return state.yAxisColor;
        default:
            return state.zAxisColor;
        }
    };
    hooks.setAcceleratorEnabled = [](bool enabled) {
        applicationState().acceleratorEnabled = enabled;
    };
}
