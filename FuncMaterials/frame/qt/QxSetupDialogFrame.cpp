/*
 * Places, runs and equips modal settings dialogs, and turns slider actions into scroll requests.
 * The position arithmetic sits in setupDialogLeft and the three-argument steppedScrollPosition;
 * the functions here read the values from Qt and pass them on. Buttons are made first, then handed
 * to setupButtonRow, which lays them out.
 */
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"

#include <QAbstractSlider>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

void placeSetupDialog(QDialog& dialog, int left, int top) {
    // Has to precede the width query, since the left position is computed from the width measured
    // there.
    dialog.adjustSize();
    const int width = dialog.frameGeometry().width();
    dialog.move(setupDialogLeft(left, width), top);
}

void prepareSetupDialog(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool execSetupDialog(QDialog& dialog) {
    // exec() blocks, so the raise is queued beforehand and runs once its event loop turns; with
    // the dialog as context it is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.raise(); });
    return dialog.exec() == QDialog::Accepted;
}

QxScrollRequest scrollRequestOf(int sliderAction) noexcept {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return QxScrollRequest::lineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
        return QxScrollRequest::lineRight;
    case QAbstractSlider::SliderPageStepSub:
        return QxScrollRequest::pageLeft;
    case QAbstractSlider::SliderPageStepAdd:
        return QxScrollRequest::pageRight;
    case QAbstractSlider::SliderMove:
        return QxScrollRequest::track;
    default:
        return QxScrollRequest::other;
    }
}

int steppedScrollPosition(const QAbstractSlider& bar, int sliderAction) noexcept {
    return steppedScrollPosition(bar.value(), scrollRequestOf(sliderAction), bar.sliderPosition());
}

QxSetupButtons makeSetupButtons(QDialog& dialog, const QString& cancelText) {
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelText, &dialog);
    cancel->setObjectName(QStringLiteral("2"));
    return {ok, cancel};
}

QHBoxLayout* setupButtonRow(const QxSetupButtons& buttons) {
    // Made without a parent: the caller has to add the row to a layout or widget, which then owns
    // it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}

bool refuseUnreadableNumber(QWidget& dialog, QLineEdit& edit, const QString& message) {
    QMessageBox::warning(&dialog, dialog.windowTitle(), message);
    edit.setFocus();
    edit.selectAll();
    return false;
}
