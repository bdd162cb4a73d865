#pragma once
// "既存パーツの置き換え" (512), modal: the document's parts (list 1926), the
// base point in group "基準点" (1020, 1022, 1024) with "図形中心" (1542) and
// "原点" (1644), OK (1, enabled once a part is chosen) and "キャンセル" (2).
// OK refuses a part that a selected part figure shows.

#include "commands/document/QxPartDialogForms.h"
#include "figures/groups/QxReplaceBlockDialogState.h"

#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;
class Qx3DViewInputEdit;

class QxReplaceBlockDlg : public QDialog {
    Q_OBJECT

public:
    QxReplaceBlockDlg(QxReplaceBlockForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readFields();
    void showFields();

    QxReplaceBlockForm& form_;
    QxReplaceBlockDialogState state_;
    QListWidget* list_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> base_{};
    QPushButton* ok_ = nullptr;
};

// Runs dialog 512 on the command's form (installed at start-up).
bool runReplaceBlockDlg(QxReplaceBlockForm& form, QWidget* parent);
