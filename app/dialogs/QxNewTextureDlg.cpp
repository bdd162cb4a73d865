/*
 * Asks for the name, size and colour of a new texture. Public members carry the values: exec()
 * writes them to the controls, and accept() reads them back with both sides brought into range.
 * The size and colour of the last accepted dialog live on in a file-level variable and become the
 * next dialog's starting values; the name is not kept.
 */
#include "app/dialogs/QxNewTextureDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSpinButtons.h"
#include "figures/materials/QxTextureSizeSteps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Until a dialog has been accepted, the starting values are 256 by 256 pixels in white.
struct Remembered {
    int width = 256;
    int height = 256;
    QColor color{255, 255, 255};
};

// Only the user-interface thread opens the dialog.
Remembered remembered;

} // namespace

void QxNewTextureDlg::resetRemembered() {
    // Affects dialogs built afterwards; one that already exists copied its values in its
    // constructor.
    remembered = {};
}

QxNewTextureDlg::QxNewTextureDlg(QWidget* parent)
    : QDialog(parent), width(remembered.width), height(remembered.height),
      color(remembered.color) {
    setWindowTitle(QStringLiteral("新しいテクスチャ"));
    name_ = makeRealField(this, 1098, QxInputEdit::Text);
    name_->setMinimumWidth(140);
    width_ = makeCountField(this, 1389, minimumTextureSide);
    width_->hasMaximum = true;
    width_->intMaximum = maximumTextureSide;
    height_ = makeCountField(this, 1390, minimumTextureSide);
    height_->hasMaximum = true;
    height_->intMaximum = maximumTextureSide;
    color_ = new QxColorFrameCtrl(this);
    color_->setObjectName(QStringLiteral("1357"));
    color_->setMinimumSize(40, 20);

    // A spin reads its field, doubles (up) or halves (down) it and shows it.
    const auto spinFor = [this](Qx3DViewInputEdit* field) {
        // The field pointer is captured by value because spinFor's parameter is gone by the time a
        // spin button is pressed.
        return [this, field](int change) {
            // Clamping comes before the step, so a typed number outside the range is brought in
            // first and then stepped. A change of 0 makes no step and only shows the clamped
            // number.
            const int value = clampTextureSide(readCountField(*field));
            showCountField(*field, change == 0 ? value : stepTextureSide(value, change < 0));
        };
    };
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("名前：")), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("横：")), 1, 0);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(makeSpinButtons(this, 1387, spinFor(width_)), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ピクセル"), this), 1, 3);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("縦：")), 2, 0);
    grid->addWidget(height_, 2, 1);
    grid->addWidget(makeSpinButtons(this, 1388, spinFor(height_)), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("ピクセル"), this), 2, 3);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("色：")), 3, 0);
    grid->addWidget(color_, 3, 1);
    layOutBesideOkCancel(this, grid);
    colorAxisLabels(this);
}

void QxNewTextureDlg::readControls() {
    name = name_->text();
    width = clampTextureSide(readCountField(*width_));
    height = clampTextureSide(readCountField(*height_));
    color = color_->color();
}

void QxNewTextureDlg::writeControls() {
    name_->setText(name);
    showCountField(*width_, width);
    showCountField(*height_, height);
    color_->setColor(color);
}

int QxNewTextureDlg::exec() {
    // Filling the controls here lets values that the caller sets after construction appear.
    writeControls();
    return QDialog::exec();
}

void QxNewTextureDlg::accept() {
    // Writing the values straight back shows the clamped sides, which the user sees if an empty
    // name keeps the dialog open.
    readControls();
    writeControls();
    if (name.isEmpty()) {
        showDialogMessage(this, QStringLiteral("テクスチャの名前を指定して下さい。"));
        name_->setFocus();
        return;
    }
    // Reached only with a name present, so a refused or cancelled dialog does not change the next
    // one's starting values.
    remembered = {width, height, color};
    QDialog::accept();
}
