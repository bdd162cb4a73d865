#pragma once
// "曲面の縁の押し出し" (348), the modal dialog of the surface edge extrusion:
// "内側への移動量：" (1383) and "上側への移動量：" (1384), OK (1) and "ｷｬﾝｾﾙ"
// (2). A field that does not hold a number keeps the dialog open with the
// standard refusal.

#include "operations/QxSurfaceEdgeExtrudeForm.h"

#include <QDialog>

class QWidget;
class Qx3DViewInputEdit;

class QxSurfaceEdgeExtrudeDlg : public QDialog {
    Q_OBJECT

public:
    QxSurfaceEdgeExtrudeDlg(QxSurfaceEdgeExtrudeForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    QxSurfaceEdgeExtrudeForm& form_;
    Qx3DViewInputEdit* inward_ = nullptr;
    Qx3DViewInputEdit* upward_ = nullptr;
};

// Runs the dialog; on OK the amounts and true.
bool runSurfaceEdgeExtrudeDlg(QWidget* parent, float& inward, float& upward);
