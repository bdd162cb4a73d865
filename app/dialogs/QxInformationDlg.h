#pragma once

#include <QDialog>

class QPlainTextEdit;

// "各種情報" (IDD 143), modal: the document's counts and ranges read-only in
// the multi-line edit 1003; "閉じる" (1) closes.
class QxInformationDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxInformationDlg(QWidget* parent = nullptr);

    // Exchanged with edit 1003 when the dialog runs.
    QString text;

    int exec() override;

private:
    QPlainTextEdit* edit_ = nullptr;
};
