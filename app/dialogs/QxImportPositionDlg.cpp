#include "app/dialogs/QxImportPositionDlg.h"

#include <QRadioButton>

QxImportPositionDlg::QxImportPositionDlg(int where_, int how_, QWidget* parent)
    : QDialog(parent), where(where_), how(how_) {}

QxImportPositionDlg::~QxImportPositionDlg() = default;

void QxImportPositionDlg::done(int result) {
    QDialog::done(result);
}

void QxImportPositionDlg::updateHowEnabled() {}
