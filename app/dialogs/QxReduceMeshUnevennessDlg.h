#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "mesh/QxReduceMeshUnevennessForm.h"

// "三角形メッシュの凹凸を減らす" (IDD 361): the number of passes (1177 with
// the spin 1578, 0 ... 30), the pairing of adjacent triangles (1577) and its
// tolerance angle (1579, 1581, 1580), usable only while 1577 is ticked.
class QxReduceMeshUnevennessDlg : public QxFormRowsDlgBase<QxReduceMeshUnevennessForm> {
    Q_OBJECT

public:
    explicit QxReduceMeshUnevennessDlg(QxReduceMeshUnevennessForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
};

// Runs the dialog modally over the form; Cancel leaves the form's remembered
// values as they were.
using QxReduceMeshUnevennessDialogRunner =
    QxFormDialogRunner<QxReduceMeshUnevennessDialog, QxReduceMeshUnevennessDlg,
                       QxReduceMeshUnevennessForm>;
