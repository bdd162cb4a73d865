#pragma once

#include <QRect>
#include <QWidget>

// The hidden layout (dialog 479) of the animation editor's compact bar: the
// frame text 1880 ("0.0001"), the slider 1878 and the buttons 1876
// "設定...", 1877 "実行" and 1875 ">>" inside the frame 1787. It is never
// shown; the editor reads the rectangles of its controls to place its own
// when it switches to the bar.
class QxFullAnimationPositionsDummyDlg : public QWidget {
    Q_OBJECT

public:
    // Created as a hidden child of parent.
    explicit QxFullAnimationPositionsDummyDlg(QWidget* parent);

    // The rectangle of control `id` relative to this window's client area;
    // empty for an id it does not have.
    QRect controlRect(int id) const;

    // A rectangle of the template in dialog units converted to pixels with
    // the dialog font's base units, as a dialog template is placed.
    QRect dialogUnitsToPixels(const QRect& units) const;
};
