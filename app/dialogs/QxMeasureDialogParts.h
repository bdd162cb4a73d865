#pragma once
// Pieces the measurement dialogs share: read-only number fields, the copy
// button with its notice, and the modeless frame whose close ends the
// operation.

#include "app/dialogs/QxOptionDialogBase.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class Qx3DViewInputEdit;

// A read-only numeric field (kind Real) with the control id as object name.
Qx3DViewInputEdit* makeMeasureField(QWidget* parent, int id);
// "%.9g" of the value.
QString measureNumberText(double value);
// A right-aligned label with a control id (0: none).
QLabel* makeMeasureLabel(const QString& text, QWidget* parent, int id = 0);

// The button 1444 "クリップボードに\nコピー": copies the text `text` gives and
// tells the user.
QPushButton* makeClipboardButton(QWidget* parent, std::function<std::u16string()> text);

// The notice after a copy ("クリップボードへコピーしました。", OK and Cancel).
// Replaceable, so tests read it instead of answering a modal box.
using QxClipboardNotice = std::function<void(QWidget* parent, const QString& text)>;
QxClipboardNotice setClipboardNotice(QxClipboardNotice notice);

// The modeless frame of an operation's dialog: its close box, Escape and
// "閉じる" (id 2), which is also its OK, call `closeRequested` (the operation
// ends and destroys the window) instead of closing it.
class QxMeasureToolDialog : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMeasureToolDialog(const QString& title, QWidget* parent);

    std::function<void()> closeRequested;

    void pressOk() override { reject(); }
    void reject() override;
    void detach() override { closeRequested = nullptr; }

protected:
    QPushButton* makeCloseButton();
    // The compact part above the full one, the copy button (copying what
    // `clipboardText` gives) and "閉じる" on their right.
    void layOutBesideButtons(QWidget* compact, QWidget* full,
                             std::function<std::u16string()> clipboardText);
    void closeEvent(QCloseEvent* event) override;
};

// The anchor's global top-left, 5 pixels further right and down with
// `offset` (desktop composition on).
QPoint anchorCorner(const QWidget& anchor, bool offset);
