#pragma once

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>
#include <QString>

// The one-line name input (IDD 242): a caption, a read-only prompt (1003)
// and the name (1294, any text). The caller sets the proposed name, runs the
// dialog and takes the name after OK; an empty name is accepted.
class QxNameInputDlg : public QDialog {
    Q_OBJECT

public:
    QxNameInputDlg(const QString& title, const QString& prompt, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    QString name;

private:
    QxFormRowsLayout rows_;
};
