#pragma once

#include "app/controls/QxColorButton.h"

// A colour button whose text is drawn in the colour of one coordinate axis
// (the program's colour settings; the default colours elsewhere).
class QxAxisColorButton : public QxColorButton {
    Q_OBJECT

public:
    explicit QxAxisColorButton(QWidget* parent = nullptr);
    explicit QxAxisColorButton(const QString& text, QWidget* parent = nullptr);

    // 0 X, 1 Y, 2 Z; set by the dialog after construction.
    int axis = 0;

    QColor textColor() const override;
};
