#pragma once
// "パーツ作成" (655), the modal dialog of the part creation: "パーツ名："
// (1098), the group "基準点" with X, Y, Z (1020, 1022, 1024), "図形中心"
// (1542), "原点" (1644), OK (1, default) and "キャンセル" (2). A value that is
// not a number keeps the dialog open with the standard message.

#include "figures/groups/QxCreateBlockFields.h"

#include <QDialog>

#include <array>

class Qx3DViewInputEdit;

class QxCreateBlockDlg : public QDialog {
    Q_OBJECT

public:
    QxCreateBlockDlg(QxCreateBlockFields& fields, QWidget* parent = nullptr);

    void accept() override;

private:
    // False, and the message shown, when a field is not a number; the
    // fields that read well are taken.
    bool readFields();
    void showFields();

    QxCreateBlockFields& fields_;
    Qx3DViewInputEdit* name_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> reference_{};
};

// Runs the dialog on the part commands' form (its base point and name in
// and out); true on OK.
struct QxCreateBlockForm;
bool runCreateBlockDlg(QxCreateBlockForm& form, QWidget* parent);
