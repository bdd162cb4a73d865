#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"

#include <QAbstractSlider>
#include <QDialog>
#include <QTimer>

void placeSetupDialog(QDialog& dialog, int left, int top) {
    dialog.adjustSize();
    const int width = dialog.frameGeometry().width();
    dialog.move(setupDialogLeft(left, width), top);
}

void prepareSetupDialog(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

bool execSetupDialog(QDialog& dialog) {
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
