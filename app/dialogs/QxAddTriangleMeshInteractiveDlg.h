#pragma once

#include "app/dialogs/QxPlacingDialog.h"

#include <array>

class QRadioButton;
class QxAddTriangleMeshForm;

// Dialog 418 "三角形メッシュの追加": the last point in user coordinates, the
// fan mode ("右回転", "左回転", "交互"), "追加" and "閉じる".
class QxAddTriangleMeshInteractiveDlg : public QxPlacingDialog {
    Q_OBJECT

public:
    QxAddTriangleMeshInteractiveDlg(QxAddTriangleMeshForm& form, QWidget* owner);

protected:
    void loadControls() override;
    bool readControls() override;

private:
    QxAddTriangleMeshForm& form_;
    std::array<Qx3DViewInputEdit*, 3> position_{};
    std::array<QRadioButton*, 3> modes_{};
};
