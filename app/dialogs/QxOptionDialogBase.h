#pragma once
// The frame every modeless option dialog of the mouse operations shares: a
// tool window over its parent, OK and Cancel routed into the operation's
// form, the ">>" collapse of its lower part, the focus of a field by control
// id, and the handle the operation holds while the dialog is open.

#include "interaction/QxOptionWindow.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <memory>

class QHBoxLayout;
class QLayout;
class QPushButton;
class QxIconToggleButton;
class QxViewManagerServices;

class QxOptionDialogBase : public QDialog {
    Q_OBJECT

public:
    QxOptionDialogBase(const QString& title, QWidget* parent);

    // Exactly what the OK button does (the operations' double-click confirms
    // this way); accept() unless the dialog routes it elsewhere.
    virtual void pressOk();
    // The form's values changed from outside: the controls show them again.
    virtual void showFormValues() = 0;
    // Activates the window and gives the control named `controlId` the focus.
    virtual void focusField(int controlId);
    // The operation let the window go; a dialog that could still act on its
    // form while hidden forgets it here.
    virtual void detach() {}

protected:
    // A push button named after its id that never becomes the default one.
    QPushButton* makeButton(const QString& text, int controlId, QWidget* parent = nullptr);
    // OK (1) and Cancel (2) of a dialog that lays them out itself: OK runs
    // pressOk, Cancel reject.
    QPushButton* makeOkButton(const QString& text = QStringLiteral("OK"));
    QPushButton* makeCancelButton(const QString& text = QStringLiteral("ｷｬﾝｾﾙ"));
    // Lays out `content` with OK (the default button, accept) and Cancel
    // (reject) on its right.
    void addOkCancel(QLayout* content);
    // The column "適用" (applyId), "0" (1621) and "閉じる" (closeId, reject)
    // beside `content`, at a fixed size; the caller wires 適用 and 0.
    struct ApplyZeroButtons {
        QPushButton* apply;
        QPushButton* zero;
    };
    ApplyZeroButtons layOutBesideApplyZeroClose(QWidget* content, int applyId, int closeId);
    ApplyZeroButtons layOutBesideApplyZeroClose(QLayout* content, int applyId, int closeId);
    // The ">>" state: the toggle shows it, the lower parts hide while
    // collapsed and the window fits what remains.
    void collapseLowerParts(bool collapsed, QxIconToggleButton* toggle,
                            std::initializer_list<QWidget*> lowerParts);

private:
    ApplyZeroButtons applyZeroCloseColumn(QHBoxLayout* top, int applyId, int closeId);
};

// Where option windows open, in global coordinates: the view manager's
// top-left corner as the view manager answers it.
QPoint optionWindowOrigin(QxViewManagerServices& views);

// What an operation holds of its option dialog: calls forwarded while the
// dialog lives; on destruction the dialog is detached, hidden and deleted
// later, since the operation may end inside one of its signals (OK, Cancel).
class QxOptionDialogHandle final : public QxOptionWindow {
public:
    explicit QxOptionDialogHandle(QxOptionDialogBase* dialog) : dialog_(dialog) {}
    ~QxOptionDialogHandle() override;
    QxOptionDialogHandle(const QxOptionDialogHandle&) = delete;
    QxOptionDialogHandle& operator=(const QxOptionDialogHandle&) = delete;

    void pressOk() override;
    void showFormValues() override;
    void focusField(int controlId) override;
    QxOptionDialogBase* window() const { return dialog_; }

private:
    QPointer<QxOptionDialogBase> dialog_;
};

// Moves the dialog to the global point, shows it and hands the operation its
// handle.
std::unique_ptr<QxOptionWindow> showOptionDialog(QxOptionDialogBase* dialog, const QPoint& at);

// A new `Dialog` (built from the form and the parent) shown at the form's
// window place.
template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> showAtFormPlace(Form& form, QWidget* parent) {
    return showOptionDialog(new Dialog(form, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
