#pragma once
// The multi-line report window (dialog 288): the caption given at
// construction, the read-only text 1003 (lines separated by "\r\n") and the
// default button 1 "閉じる".

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class QxMessageListDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMessageListDlg(const QString& title, QWidget* parent = nullptr);

    QString text;

    int exec() override;
    // The text as the control shows it (line ends as "\n").
    QString shownText() const;

private:
    QPlainTextEdit* text_ = nullptr;
};
