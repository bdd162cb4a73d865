/*
 * Builds a set of child controls from a table of rectangles in dialog units, scaled by the
 * widget's own font, so that other code can ask where each control lies in pixels. The constructor
 * sizes the hidden window, walks the table and names each control after its numeric id;
 * controlRect later finds a control by that name. The geometry is computed once, at construction,
 * so a later change of font does not move the controls.
 */
#include "app/dialogs/QxFullAnimationPositionsDummyDlg.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <array>

namespace {

// The template's controls in dialog units (x, y, width, height).
struct PositionsDummyControl {
    int id;
    QRect units;
};

constexpr int positionsDummyClientWidth = 240;
constexpr int positionsDummyClientHeight = 18;

const std::array<PositionsDummyControl, 6>& positionsDummyTemplate() {
    // The order is also the stacking order: the frame 1787 is created first, so its later siblings
    // lie above it.
    static const std::array<PositionsDummyControl, 6> controls{{
        {1787, QRect(0, 0, positionsDummyClientWidth, positionsDummyClientHeight)},
        {1880, QRect(2, 5, 28, 8)},
        {1878, QRect(31, 2, 125, 14)},
        {1876, QRect(158, 2, 36, 14)},
        {1877, QRect(195, 2, 26, 14)},
        {1875, QRect(222, 2, 16, 14)},
    }};
    return controls;
}

// MulDiv's rounding: a × b / c to the nearest integer.
int positionsDummyScale(int a, int b, int c) {
    // Half the divisor is added with the product's sign, so halves go away from zero: 31 × 6 / 4
    // gives 188 / 4 = 47, and -31 × 6 / 4 gives -47.
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

} // namespace

QxFullAnimationPositionsDummyDlg::QxFullAnimationPositionsDummyDlg(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("479"));
    // An explicit hide keeps this child hidden when its parent is shown.
    hide();
    resize(dialogUnitsToPixels(
               QRect(0, 0, positionsDummyClientWidth, positionsDummyClientHeight))
               .size());
    for (const PositionsDummyControl& control : positionsDummyTemplate()) {
        QWidget* widget = nullptr;
        switch (control.id) {
        case 1787: {
            auto* frame = new QFrame(this);
            frame->setFrameShape(QFrame::StyledPanel);
            widget = frame;
            break;
        }
        case 1880: {
            auto* text = new QLabel(QStringLiteral("0.0001"), this);
            text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            widget = text;
            break;
        }
        case 1878:
            widget = new QSlider(Qt::Horizontal, this);
            break;
        case 1876:
            widget = new QPushButton(QString::fromUtf16(u"設定..."), this);
            break;
        case 1877:
            widget = new QPushButton(QString::fromUtf16(u"実行"), this);
            break;
        // In the present table only 1875 gets here; a new id without its own case would also
        // become a ">>" button.
        default:
            widget = new QPushButton(QStringLiteral(">>"), this);
            break;
        }
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(dialogUnitsToPixels(control.units));
    }
}

QRect QxFullAnimationPositionsDummyDlg::dialogUnitsToPixels(const QRect& units) const {
    // Base units from the font: the average width of the 52 Latin letters
    // and the character height.
    const QFontMetrics metrics(font());
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves the doubled average with rounding: 340 pixels for the 52 letters give 340 / 26 = 13,
    // then 14 / 2 = 7.
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    // The corners are converted, as a template's rectangles are.
    const int left = positionsDummyScale(units.x(), baseX, 4);
    const int top = positionsDummyScale(units.y(), baseY, 8);
    // With baseX 6, x 31 and width 125 the edges are 47 and 234, so the width is 187; scaling the
    // width alone would give 188.
    const int right = positionsDummyScale(units.x() + units.width(), baseX, 4);
    const int bottom = positionsDummyScale(units.y() + units.height(), baseY, 8);
    return QRect(left, top, right - left, bottom - top);
}

QRect QxFullAnimationPositionsDummyDlg::controlRect(int id) const {
    const QWidget* control = findChild<QWidget*>(QString::number(id));
    if (control == nullptr)
        return QRect();
    return QRect(control->mapTo(this, QPoint(0, 0)), control->size());
}
