#pragma once

#include "app/controls/QxInputEdit.h"

#include <QColor>

// The numeric edit of the main program's dialogs: while it has the focus the
// main window's keyboard shortcuts are off, so keys typed into the field do
// not run commands. Its text colour can be chosen (the animation window
// shows some fields in the axis colours).
class Qx3DViewInputEdit : public QxInputEdit {
    Q_OBJECT

public:
    explicit Qx3DViewInputEdit(QWidget* parent = nullptr);

    // The colour of the text while the field is enabled and editable; the
    // palette's text colour until set.
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColor();

    QColor textColor_;
    bool applyingColor_ = false;
};
