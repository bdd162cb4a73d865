#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "figures/core/QxFormDialog.h"
#include "view/QxHiddenLineForm.h"

// "陰線処理" (dialog 363): where the hidden-line image goes, the clipboard
// (radio 1592 "クリップボードにコピー") or a file (radio 1593 "ファイルに保存").
// OK writes the choice into the form.
class QxHiddenLineDlg : public QxFormRowsDlgBase<QxHiddenLineForm> {
    Q_OBJECT

public:
    explicit QxHiddenLineDlg(QxHiddenLineForm& form, QWidget* parent = nullptr);
    ~QxHiddenLineDlg() override;
    void accept() override;
};

class QxHiddenLineDialogRunner : public QxFormDialog<QxHiddenLineForm> {
public:
    explicit QxHiddenLineDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxHiddenLineForm& form) override;

private:
    QWidget* parent_;
};
