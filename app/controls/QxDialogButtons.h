#pragma once
// Push buttons of a dialog, named by their control ids.

class QPushButton;
class QString;
class QWidget;

// "OK" (control 1), the dialog's default button.
QPushButton* makeDefaultOkButton(QWidget* parent);
// A button that leaves Enter to the dialog's own default button.
QPushButton* makeSideButton(const QString& text, int controlId, QWidget* parent);
