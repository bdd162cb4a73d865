/*
 * Draws the paint colours and cells of a QxPaintPaletteForm and turns mouse input into changes of
 * that form. The form supplies the rectangles for both drawing and hit testing, and holds the
 * colours, so each change is followed by update() to repaint from it. A double click goes through
 * the replaceable chooseColour callback before the form is written.
 */
#include "app/dialogs/QxPaintPaletteDlg.h"

#include "app/controls/QxMFCColorDialog.h"
#include "materials/paint/QxPaintPaletteForm.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Red is the lowest byte, then green, then blue; the top byte is ignored. For example 0xFF8000
// gives red 0, green 128, blue 255.
QColor paintPaletteQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
                  static_cast<int>((colour >> 16) & 0xff));
}

QRect paintPaletteRect(const QxPaintPaletteForm::Box& box) {
    return QRect(box.x, box.y, box.width, box.height);
}

} // namespace

QxPaintPaletteDlg::QxPaintPaletteDlg(QxPaintPaletteForm& paletteForm, QWidget* parent)
    : QWidget(parent, Qt::Tool), form(paletteForm) {
    setObjectName(QString::number(dialogId));
    setWindowTitle(QStringLiteral("パレット"));
    const QxPaintPaletteForm::Box last = QxPaintPaletteForm::cellRect(QxPaintPaletteForm::cellCount - 1);
    // The size follows the last cell, leaving 6 pixels to its right and below it.
    setFixedSize(last.x + last.width + 6, last.y + last.height + 6);
    chooseColour = [this](std::uint32_t& colour) {
        QxMFCColorDialog dialog(paintPaletteQColor(colour), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QColor chosen = dialog.newColor();
        // Packs in the byte order that paintPaletteQColor unpacks; on Cancel the caller's colour
        // stays untouched.
        colour = static_cast<std::uint32_t>(chosen.red()) |
                 static_cast<std::uint32_t>(chosen.green()) << 8 |
                 static_cast<std::uint32_t>(chosen.blue()) << 16;
        return true;
    };
}

void QxPaintPaletteDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawText(QPoint(8, 20), QStringLiteral("左"));
    painter.drawText(QPoint(40, 20), QStringLiteral("右"));
    painter.fillRect(paintPaletteRect(QxPaintPaletteForm::boxRect(true)),
                     paintPaletteQColor(form.getColor(true)));
    painter.fillRect(paintPaletteRect(QxPaintPaletteForm::boxRect(false)),
                     paintPaletteQColor(form.getColor(false)));
    for (int i = 0; i < QxPaintPaletteForm::cellCount; ++i)
        painter.fillRect(paintPaletteRect(QxPaintPaletteForm::cellRect(i)),
                         paintPaletteQColor(form.cell(i)));
}

void QxPaintPaletteDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        form.click(p.x(), p.y(), event->button() == Qt::LeftButton);
        update();
    }
    QWidget::mousePressEvent(event);
}

void QxPaintPaletteDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int hit = QxPaintPaletteForm::hitTest(p.x(), p.y());
    if (hit == QxPaintPaletteForm::none || !chooseColour) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // A hit that is neither none nor a box is a cell index, which cell() and setCell() take
    // directly.
    const bool box = hit == QxPaintPaletteForm::leftBox || hit == QxPaintPaletteForm::rightBox;
    std::uint32_t colour = box ? form.getColor(hit == QxPaintPaletteForm::leftBox) : form.cell(hit);
    if (chooseColour(colour)) {
        if (box)
            form.setColor(colour, hit == QxPaintPaletteForm::leftBox);
        else
            form.setCell(hit, colour);
        update();
    }
    // The base handler calls mousePressEvent, so form.click runs again at this point, now with the
    // edited colour in the form.
    QWidget::mouseDoubleClickEvent(event);
}

// Refusing the event keeps the widget alive for the next show. A plain hide() from the owner does
// not pass here, so onClosed reports a close request and not the owner's own hiding.
void QxPaintPaletteDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
    if (onClosed)
        onClosed();
}
