/*
 * Holds what the metaball attribute dialogs share: conversions of colours, numbers and scroll
 * actions, the colour dialog run, and the making of the common controls. The controls are only
 * created and given their starting state here; laying them out and connecting them to a form is
 * left to the calling dialog.
 */
#include "app/dialogs/QxMetaDialogParts.h"

#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxColourRow.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include <QAbstractSlider>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

// Red is in the lowest byte, then green, then blue: 0xff8000 gives red 0, green 128, blue 255.
// Bits above the lower 24 are ignored.
QColor metaColourToQColor(std::uint32_t rgb) {
    return QColor(int(rgb & 0xffu), int((rgb >> 8) & 0xffu), int((rgb >> 16) & 0xffu));
}

// The inverse of metaColourToQColor; alpha is dropped and the top byte stays 0.
std::uint32_t metaColourFromQColor(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
           (std::uint32_t(c.blue()) << 16);
}

QString metaRealText(float value) {
    return QString::fromStdU16String(formatReal(double(value), 8));
}

// Always two decimals and a point, whatever the locale: 0.5 gives "0.50".
QString metaSoftnessText(float value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 2);
    // to_chars writes no closing zero, so the length has to come from the end pointer it returns.
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Translates the action number of a Qt slider into the form's scroll action. Actions without a
// counterpart here, such as a jump to the minimum, become Other.
QxScrollAction metaScrollAction(int sliderAction) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return QxScrollAction::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
        return QxScrollAction::LineRight;
    case QAbstractSlider::SliderPageStepSub:
        return QxScrollAction::PageLeft;
    case QAbstractSlider::SliderPageStepAdd:
        return QxScrollAction::PageRight;
    case QAbstractSlider::SliderMove:
        return QxScrollAction::ThumbTrack;
    default:
        return QxScrollAction::Other;
    }
}

// The returned function keeps the parent pointer, so it must not be called after that widget is
// gone. It writes chosen only on OK; after a cancel the caller's variable is untouched.
QxMetaColourRun metaColourDialogRun(QWidget* parent) {
    return [parent](std::uint32_t current, std::uint32_t& chosen) {
        QxMFCColorDialog dialog(metaColourToQColor(current), parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = metaColourFromQColor(dialog.newColor());
        return true;
    };
}

// The controls made here belong to the dialog, which deletes them; the returned struct only points
// at them. The caller must still place the colour row, the button column, the softness controls
// and the warp button in its own layout.
QxMetaCommonControls makeMetaCommonControls(QDialog* dialog, QWidget* swatch, bool hasChooser,
                                            bool canEditWarp, int scrollPosition,
                                            int softnessWidth) {
    QxMetaCommonControls c;
    c.swatch = swatch;
    swatch->setFixedSize(34, 20);
    const QxColourRow colour = makeColourRow(dialog, swatch, hasChooser);
    c.changeColour = colour.changeColour;
    c.chooseMaterial = colour.chooseMaterial;
    c.colourRow = colour.layout;

    const QxOkCancelPair buttons = makeOkCancelPair(dialog);
    c.ok = buttons.ok;
    c.cancel = buttons.cancel;
    c.buttonColumn = okCancelColumn(buttons);

    c.softness = new QLineEdit(dialog);
    c.softness->setObjectName(QStringLiteral("1397"));
    // The field only displays the softness; the bar is what the user moves.
    c.softness->setReadOnly(true);
    c.softness->setFixedWidth(softnessWidth);
    c.softnessBar = new QScrollBar(Qt::Horizontal, dialog);
    c.softnessBar->setObjectName(QStringLiteral("1396"));
    c.softnessBar->setRange(0, 100);
    c.softnessBar->setSingleStep(1);
    c.softnessBar->setPageStep(10);
    c.softnessBar->setMinimumWidth(140);
    // Must follow setRange, because the position is clamped to the current range: Qt's default
    // ends at 99, so a position of 100 set earlier would become 99. It also runs before the caller
    // can connect to the bar, so no handler takes it for a user's move.
    c.softnessBar->setSliderPosition(scrollPosition);

    c.warp = new QPushButton(QStringLiteral("変形..."), dialog);
    c.warp->setObjectName(QStringLiteral("1665"));
    c.warp->setEnabled(canEditWarp);
    return c;
}
