#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxOffsetDistanceForm.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>

// The offset dialog (IDD 251) with the command's caption: "オフセット量："
// (1334), a signed distance.
class QxOffsetDistanceDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxOffsetDistanceDlg(QxOffsetDistanceForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxOffsetDistanceForm& form_;
    QxFormRowsLayout rows_;
};

using QxOffsetDistanceDialogRunner =
    QxFormDialogRunner<QxOffsetDistanceDialog, QxOffsetDistanceDlg, QxOffsetDistanceForm>;
