#pragma once

#include "app/dialogs/QxFormRowsDlgBase.h"
#include "app/dialogs/QxPropertyDialogRunner.h"
#include "mesh/QxRoundTriangleMeshForm.h"

// "三角形メッシュを丸める" (IDD 360): the kind of subdivision (1626, 1627,
// 1633), the number of roundings (1177 with the spin 1578, 1 ... 10), the
// pairing of adjacent triangles (1577) and its tolerance angle (1581).
class QxRoundTriangleMeshDlg : public QxFormRowsDlgBase<QxRoundTriangleMeshForm> {
    Q_OBJECT

public:
    explicit QxRoundTriangleMeshDlg(QxRoundTriangleMeshForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();
};

using QxRoundTriangleMeshDialogRunner =
    QxFormDialogRunner<QxRoundTriangleMeshDialog, QxRoundTriangleMeshDlg, QxRoundTriangleMeshForm>;
