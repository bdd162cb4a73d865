/*
 * Makes two pickers, the hexagon and the grey row, act as one choice: a pick in either is reported
 * to the dialog as the new colour, handed on for the custom page and set in the other picker. A
 * double click on a cell accepts the dialog. The pickers are placed by hand, without a layout, and
 * follow the page's width but not its height.
 */
#include "app/controls/QxMFCStandardColorsPropertyPage.h"

#include "app/controls/QxColorConversions.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxMFCColorPickerCtrl.h"

namespace {

constexpr int pageMargin = 8;
constexpr int hexagonWidth = 212;
constexpr int hexagonHeight = 190;
constexpr int greyHeight = 34;

} // namespace

QxMFCStandardColorsPropertyPage::QxMFCStandardColorsPropertyPage(QxMFCColorDialog* dialog,
                                                                 QWidget* parent)
    : QWidget(parent), dialog(dialog), hexagonCtrl_(new QxMFCColorPickerCtrl(this)),
      greyCtrl_(new QxMFCColorPickerCtrl(this)), sideMargin(pageMargin) {
    setObjectName(QStringLiteral("16962"));
    hexagonCtrl_->setObjectName(QStringLiteral("16974"));
    hexagonCtrl_->setType(QxMFCColorPickerCtrl::Hexagon);
    hexagonCtrl_->setGeometry(pageMargin, pageMargin, hexagonWidth, hexagonHeight);
    greyCtrl_->setObjectName(QStringLiteral("16972"));
    greyCtrl_->setType(QxMFCColorPickerCtrl::GreyScale);
    greyCtrl_->setGeometry(pageMargin, pageMargin + hexagonHeight + 4, hexagonWidth, greyHeight);
    sideMargin = hexagonCtrl_->x();
    // The height adds up to 190 + 34 + 4 + 16 = 244: the grey row starts at 202, ends at 236 and
    // keeps the margin of 8 below it.
    setMinimumSize(hexagonWidth + 2 * pageMargin, hexagonHeight + greyHeight + 4 + 2 * pageMargin);

    connect(hexagonCtrl_, &QxMFCColorPickerCtrl::colorChanged, this,
            &QxMFCStandardColorsPropertyPage::hexagonPicked);
    connect(greyCtrl_, &QxMFCColorPickerCtrl::colorChanged, this,
            &QxMFCStandardColorsPropertyPage::greyPicked);
    connect(hexagonCtrl_, &QxMFCColorPickerCtrl::cellDoubleClicked, dialog, &QDialog::accept);
    connect(greyCtrl_, &QxMFCColorPickerCtrl::cellDoubleClicked, dialog, &QDialog::accept);
}

void QxMFCStandardColorsPropertyPage::hexagonPicked() {
    const QColor color = hexagonCtrl_->color();
    dialog->setNewColor(color);
    dialog->setCustomPageColor(color);
    // The grey row shows its mark only on a matching grey.
    greyCtrl_->setColor(color);
}

// Computes the colour from the picker's HLS position, where hexagonPicked reads the picker's
// colour directly.
void QxMFCStandardColorsPropertyPage::greyPicked() {
    const QColor color =
        hlsToColor(greyCtrl_->hue(), greyCtrl_->luminance(), greyCtrl_->saturation());
    dialog->setNewColor(color);
    dialog->setCustomPageColor(color);
    // Relies on colorChanged being raised for user input only; if setColor raised it too, the two
    // handlers would keep calling each other.
    hexagonCtrl_->setColor(color);
}

void QxMFCStandardColorsPropertyPage::resizeEvent(QResizeEvent* event) {
    // A page 300 wide gives pickers of 284. Below 16 the difference turns negative and the width
    // stays at 0.
    const int pickerWidth = std::max(0, width() - 2 * sideMargin);
    hexagonCtrl_->setGeometry(sideMargin, hexagonCtrl_->y(), pickerWidth, hexagonCtrl_->height());
    greyCtrl_->setGeometry(sideMargin, greyCtrl_->y(), pickerWidth, greyCtrl_->height());
    QWidget::resizeEvent(event);
}
