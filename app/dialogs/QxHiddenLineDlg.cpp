/*
 * Lets the user choose between two destinations for a hidden-line image. The constructor checks
 * the radio that matches the form, accept stores the radio left checked, and the runner tells its
 * caller whether the dialog was accepted. A rejected dialog leaves the form as it was.
 */
#include "app/dialogs/QxHiddenLineDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxHiddenLineDlg::QxHiddenLineDlg(QxHiddenLineForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("陰線処理"), parent, 363) {
    // A destination other than file checks the clipboard radio, so one of the two is chosen from
    // the start.
    rows_.checkChoice(QxHiddenLineForm::clipboardId, form_.destination == QxHiddenLineForm::file
                                                         ? QxHiddenLineForm::file
                                                         : QxHiddenLineForm::clipboard);
    rows_.layout()->setRowStretch(1, 1);
    layOutBesideOkCancel(this, rows_.layout());
}

QxHiddenLineDlg::~QxHiddenLineDlg() = default;

void QxHiddenLineDlg::accept() {
    form_.destination = rows_.checkedChoice(QxHiddenLineForm::clipboardId) == QxHiddenLineForm::file
                            ? QxHiddenLineForm::file
                            : QxHiddenLineForm::clipboard;
    QDialog::accept();
}

bool QxHiddenLineDialogRunner::run(QxHiddenLineForm& form) {
    QxHiddenLineDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
