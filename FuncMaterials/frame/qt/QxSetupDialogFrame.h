#pragma once
// The Qt side of the plug-ins' settings dialogs: placing the dialog beside
// the host's window and reading a scroll bar's request. Plug-ins make Qt
// objects only inside kfm_setup / kfb_setup.

#include "FuncMaterials/frame/QxDialogRules.h"

class QAbstractSlider;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// Sizes the dialog to its layout and moves it, keeping its size, so that its
// right edge lies 2 pixels left of `left` and its top at `top`.
void placeSetupDialog(QDialog& dialog, int left, int top);

// Makes the dialog a parentless, application-modal settings dialog.
void prepareSetupDialog(QDialog& dialog);

// Runs the settings dialog modally, raised once shown (it has no parent to
// stay above); true when the user confirmed it.
bool execSetupDialog(QDialog& dialog);

// The request of a QAbstractSlider::actionTriggered action.
QxScrollRequest scrollRequestOf(int sliderAction) noexcept;

// The bar's new position for the action being triggered (call from
// actionTriggered: the value is still the old position, the slider position
// the tracked one), by steppedScrollPosition: not limited to the range.
int steppedScrollPosition(const QAbstractSlider& bar, int sliderAction) noexcept;

// A settings dialog's OK button (object name "1", the default button) and
// cancel button ("2"), made in this order.
struct QxSetupButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
QxSetupButtons makeSetupButtons(QDialog& dialog, const QString& cancelText);

// A new row with the two buttons at its right end.
QHBoxLayout* setupButtonRow(const QxSetupButtons& buttons);

// A number the dialog cannot read: the warning, titled as the dialog, then
// the focus back on the edit with its text selected. False, so that the
// transfer that found it can fail with it.
bool refuseUnreadableNumber(QWidget& dialog, QLineEdit& edit, const QString& message);
