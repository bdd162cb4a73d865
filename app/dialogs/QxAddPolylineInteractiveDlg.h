#pragma once

#include "app/dialogs/QxPlacingDialog.h"

#include <array>

class QCheckBox;
class QxAddPolylineForm;

// Dialog 186 "ポリラインの追加": "閉じたポリライン", the last vertex in user
// coordinates, the render radius, "次へ", "前へ", OK and "ｷｬﾝｾﾙ".
class QxAddPolylineInteractiveDlg : public QxPlacingDialog {
    Q_OBJECT

public:
    QxAddPolylineInteractiveDlg(QxAddPolylineForm& form, QWidget* owner);

protected:
    void loadControls() override;
    bool readControls() override;

private:
    QxAddPolylineForm& form_;
    QCheckBox* closed_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> position_{};
    Qx3DViewInputEdit* radius_ = nullptr;
    QPushButton* back_ = nullptr;
};
