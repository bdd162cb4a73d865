#pragma once

#include "app/dialogs/QxPropertyDialogRunner.h"
#include "figures/curves/QxOffsetDistanceForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// The offset dialog (IDD 251) with the command's caption: "オフセット量："
// (1334), a signed distance.
class QxOffsetDistanceDlg : public QxFormRowsDlgBase<QxOffsetDistanceForm> {
    Q_OBJECT

public:
    explicit QxOffsetDistanceDlg(QxOffsetDistanceForm& form, QWidget* parent = nullptr);
    void accept() override;
};

using QxOffsetDistanceDialogRunner =
    QxFormDialogRunner<QxOffsetDistanceDialog, QxOffsetDistanceDlg, QxOffsetDistanceForm>;
