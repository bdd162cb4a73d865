/*
 * Holds the program's single state object and prepares the shared controls at start-up, giving
 * them their tip texts and their hooks. The hooks look up the options and the state at each call,
 * so later changes to either are seen without connecting again.
 */
#include "app/QxApplicationState.h"

#include "view/QxDialogMessage.h"

#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxInputEdit.h"
#include "figures/core/QxApplicationOptions.h"

#include <QColor>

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
    // Takes two numbers, the lower limit first: 0 and 10 read ":0以上 10以下の値".
    QxInputEdit::tipRange = u":%.9lg以上 %.9lg以下の値";
}

void connectControlsHooks() {
    QxControlsHooks& hooks = controlsHooks();
    hooks.axisColor = [](int axis) {
        const QxApplicationOptions& options = getApplicationOptions();
        // Axis 0 is X and 1 is Y; any other number gets the Z colour.
        const std::uint32_t rgb = axis == 0   ? options.axisColorX
                                  : axis == 1 ? options.axisColorY
                                              : options.axisColorZ;
        // Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
        return QColor(static_cast<int>(rgb & 0xffu), static_cast<int>((rgb >> 8) & 0xffu),
                      static_cast<int>((rgb >> 16) & 0xffu));
    };
    hooks.setAcceleratorEnabled = [](bool enabled) {
        applicationState().acceleratorEnabled = enabled;
    };
    hooks.showMessage = [](QWidget* parent, const QString& text) { showDialogMessage(parent, text); };
}
