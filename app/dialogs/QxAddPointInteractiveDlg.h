#pragma once

#include "app/dialogs/QxPlacingDialog.h"

#include <array>

class QxAddPointForm;

// Dialog 157 "点の追加": the last point in user coordinates, the render
// radius, "追加" and "閉じる".
class QxAddPointInteractiveDlg : public QxPlacingDialog {
    Q_OBJECT

public:
    QxAddPointInteractiveDlg(QxAddPointForm& form, QWidget* owner);

protected:
    void loadControls() override;
    bool readControls() override;

private:
    QxAddPointForm& form_;
    std::array<Qx3DViewInputEdit*, 3> position_{};
    Qx3DViewInputEdit* radius_ = nullptr;
};
